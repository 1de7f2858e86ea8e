/*
 * Builds and tears down the engine, temporary folder and class-wide state around one test, and
 * moves time by advancing the simulated clock before each engine frame. The longer waits are loops
 * over Frame.
 */
#include "tests/support/TestWorld.hpp"

#include <cstdlib>
#include <system_error>

#include "engine/core/ClassState.hpp"

namespace sky {

TestWorld::TestWorld() : clock_(std::make_shared<SimulatedClock>()) {
    ClassState::ResetAll();
    engine_ = std::make_unique<Engine>(clock_);
    std::string tmpl = (std::filesystem::temp_directory_path() / "skyhop-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the string's own buffer. On failure the path
    // stays empty and the destructor removes nothing.
    if (char* made = mkdtemp(tmpl.data())) dataDir_ = made;
}

TestWorld::~TestWorld() {
    // The engine goes before the store because it holds a plain pointer to it.
    engine_.reset();
    // After the world's own OnDestroy hooks, which may still set class-wide fields.
    ClassState::ResetAll();
    ReleaseStore();
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

Entity* TestWorld::Create(const std::string& name, Entity* parent) { return Entity::Create(name, parent); }

void TestWorld::Frame(double dt) {
    clock_->Advance(dt);
    engine_->Frame();
}

void TestWorld::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void TestWorld::RealSeconds(double seconds, double dt) {
    double end = clock_->Now() + seconds - 1e-5;
    while (clock_->Now() < end) Frame(dt);
}

void TestWorld::GameSeconds(double seconds, double dt, int maxFrames) {
    // Frame times are floats; a sum of them falls a hair short of a round target.
    double end = Time::timeAsDouble + seconds - 1e-5;
    // The frame limit ends the loop when game time stands still, as at time scale 0.
    for (int i = 0; i < maxFrames && Time::timeAsDouble < end; ++i) Frame(dt);
}

void TestWorld::FixedSteps(int n) {
    for (int i = 0; i < n; ++i) Frame(Time::fixedDeltaTime);
}

void TestWorld::LoadScenes(std::vector<SceneEntry> scenes, int first) {
    SceneManager::SetBuildList(std::move(scenes));
    SceneManager::LoadScene(first);
    Frame();
}

}  // namespace sky
