#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.hpp"

#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace sky {

// A fresh engine for one test: simulated clock, captured log, a temporary
// data folder (and store, on first use), and every class-wide field back to
// its start-up value (ClassState) when the world is made and when it goes.
class TestWorld {
public:
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    Engine& engine() { return *engine_; }
    SimulatedClock& clock() { return *clock_; }
    LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The temporary store under dataDir(), opened on first use and made active.
    SettingsStore& store();

    Entity* Create(const std::string& name, Entity* parent = nullptr);

    // One frame of `dt` real seconds (the simulated clock advances first).
    void Frame(double dt = 1.0 / 60.0);
    void Frames(int n, double dt = 1.0 / 60.0);
    // Frames of `dt` until `seconds` of real time have passed.
    void RealSeconds(double seconds, double dt = 1.0 / 60.0);
    // Frames of `dt` until Time::time has grown by `seconds` (or `maxFrames` ran).
    void GameSeconds(double seconds, double dt = 1.0 / 60.0, int maxFrames = 1000000);
    // Frames of one fixed step each (at time scale 1 that is exactly n steps).
    void FixedSteps(int n);

    // Puts the given scenes in the build list and loads the first at once.
    void LoadScenes(std::vector<SceneEntry> scenes, int first = 0);

private:
    void ReleaseStore() {
        if (store_) ReleaseStoreImpl();
    }
    void ReleaseStoreImpl();
    std::shared_ptr<SimulatedClock> clock_;
    std::unique_ptr<Engine> engine_;
    LogCapture log_;
    std::filesystem::path dataDir_;
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace sky
