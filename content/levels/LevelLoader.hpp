#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "content/levels/LevelPlan.hpp"

namespace sky {

class DataDir;
struct WorldLayout;

// Reads a mode's levels (data/levels/flight_sim.json, crash_sim.json,
// free_mode.json) and checks all of it at the door: every field's type and
// range, the story's length against the story panel's time, the names of
// airports, targets and buildings against the world, checkpoints clear of
// the ground, ships at sea, crash tasks last. A fault comes back as one
// message naming the file, the field and the reason, and no plan.
class LevelLoader {
public:
    struct Result {
        std::shared_ptr<const LevelPlan> plan;  // null on a fault
        std::string error;
        explicit operator bool() const { return plan != nullptr; }
    };

    // Checkpoints and calls stand at least this high above the ground.
    static constexpr float kClearance = 60;
    // The story panel closes 10 s after the level starts; the story has to be
    // typed out before then (0.1 s, then 0.05 s a character).
    static constexpr int kMaxStoryLength = 190;

    // `fileName` is how messages name the file. With a world, names and
    // places are checked against it too.
    static Result Parse(std::string_view text, const std::string& fileName, const WorldLayout* world = nullptr);
    // The levels of `mode` (1 Flight_Sim, 2 Crash_Sim, 3 Free_Mode, as the
    // store numbers them) from a data folder; the file must say that mode.
    static Result Load(const DataDir& data, int mode, const WorldLayout* world = nullptr);
    // The file of a mode inside data/levels/.
    static std::string FileName(int mode);
    // The mode as the files name it ("Flight_Sim" …).
    static std::string ModeWord(int mode);
    // How many levels a mode holds.
    static int LevelCount(int mode) { return mode == 3 ? 1 : 10; }
};

}  // namespace sky
