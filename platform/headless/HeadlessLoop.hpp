#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"

namespace sky {

class Engine;
class SettingsStore;
class SimulatedClock;

struct HeadlessOptions {
    double frameTime = 1.0 / 60.0;  // real seconds per frame on the simulated clock
    std::filesystem::path dataDir;  // where the store lives
    std::string startScene = "Startup";
    bool offline = false;
};

// The game without a window or a sound device: a simulated clock advanced by
// a fixed frame time before each engine frame, the store opened in the data
// folder and made active, device and input state fresh.
class HeadlessLoop {
public:
    explicit HeadlessLoop(HeadlessOptions options);
    ~HeadlessLoop();  // Shutdown() if not done yet
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    // Installs the build list and loads the start scene; false (after an
    // error line naming the scene and the build list) when it does not exist.
    bool Start(std::vector<SceneEntry> buildList);

    void Frame();
    void Frames(int n);
    // Frames until `seconds` of game time passed, or `maxFrames` ran.
    void GameSeconds(double seconds, int maxFrames);
    // Frames at the pace of the wall clock until the game quits or a stop
    // signal (SIGINT, SIGTERM) arrives.
    void RunUntilQuit();

    // Tells every component the application quits, then saves the store.
    void Shutdown();

    Engine& engine() { return *engine_; }
    SimulatedClock& clock() { return *clock_; }
    SettingsStore& store() { return *store_; }
    const HeadlessOptions& options() const { return options_; }

    // SIGINT and SIGTERM end RunUntilQuit, and make the next Frame ask the
    // engine to quit instead of running, so a script or the demo ends too and
    // the store is still saved. A second signal ends the program at once.
    static void InstallStopSignals();
    static bool stopRequested();
    // The signal that asked to stop, or 0.
    static int stopSignal();

private:
    HeadlessOptions options_;
    std::shared_ptr<SimulatedClock> clock_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Engine> engine_;
    bool shutDown_ = false;
};

}  // namespace sky
