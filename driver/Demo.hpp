#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace sky::driver {

// The headless demo: the pilot flies one level of a mode with the player's
// own controls and the demo prints the outcome, the coins and the time.
class Demo {
public:
    struct Options {
        int mode = 1;        // Flight_Sim
        int level = 1;
        int plane = 0;       // 0: the pilot's own choice
        int mission = 0;     // 1..30: a mission scene ("Level" + mission) instead of a mode's level
        bool trace = false;  // the pilot's progress lines as it flies
        double gameSecondsLimit = 900;
        double wallSecondsLimit = 120;
        // Told of the moments worth a picture: "airborne", six seconds
        // after take-off, with the way ahead in view; "crash", two and a
        // half seconds after the plane crashed (a building's cut-scene is
        // on by then); and "outcome", three and a half seconds after an
        // outcome panel showed. The run goes on for one more frame after each, so a
        // screenshot asked for then is drawn.
        std::function<void(const std::string&)> moment;
    };

    static constexpr int kComplete = 0;
    static constexpr int kFailed = 1;     // the level failed, or did not end in time
    static constexpr int kNoLevel = 3;    // nothing to fly: no level and no plane

    // `frame` runs one frame of the host's loop. Returns one of the codes above.
    static int Run(const std::function<void()>& frame, std::ostream& out, const Options& options);
    // A mission of the scene-per-level flow: the pilot flies its route and
    // rings to the destination or the rescue; the outcome is the mission
    // control's. Prints the outcome, "levelscleared" and the time.
    static int RunMission(const std::function<void()>& frame, std::ostream& out, const Options& options);

    // The save a demo flies in when none is given: a fresh folder under the
    // system's temporary one, removed with all it holds when this goes, so
    // the pilot's flight changes nothing of the player's coins and levels.
    class ThrowawaySave {
    public:
        // Throws std::runtime_error naming the folder it could not make.
        ThrowawaySave();
        ~ThrowawaySave();
        ThrowawaySave(const ThrowawaySave&) = delete;
        ThrowawaySave& operator=(const ThrowawaySave&) = delete;
        const std::filesystem::path& path() const { return path_; }

    private:
        std::filesystem::path path_;
    };
};

}  // namespace sky::driver
