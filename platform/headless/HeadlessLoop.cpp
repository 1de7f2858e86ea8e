/*
 * Drives the engine frame by frame on a simulated clock. The constructor resets the shared input
 * and device state, activates the store and builds the engine; Start then installs the scenes and
 * runs the first frame. Frames, GameSeconds and RunUntilQuit all go through Frame, which turns a
 * stop signal into a quit request. Shutdown ends the run, and the destructor calls it too.
 */
#include "platform/headless/HeadlessLoop.hpp"

#include <chrono>
#include <thread>

#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"
#include "platform/headless/StopSignal.hpp"

namespace sky {
HeadlessLoop::HeadlessLoop(HeadlessOptions options) : options_(std::move(options)) {
    // This state is static, so a second loop in the same process would otherwise inherit it.
    // `offline` is applied after the resets so that they cannot undo it.
    Input::Reset();
    VirtualInput::Reset();
    Device::Reset();
    Screen::Reset();
    QualitySettings::Reset();
    if (options_.offline) Device::SetReachable(false);

    store_ = options_.dataDir.empty() ? std::make_unique<SettingsStore>()
                                      : std::make_unique<SettingsStore>(options_.dataDir);
    if (std::string message = store_->recoveryMessage(); !message.empty()) Log::Warning("{}", message);
    SettingsStore::SetActive(store_.get());

    clock_ = std::make_shared<SimulatedClock>();
    engine_ = std::make_unique<Engine>(clock_);
    engine_->store = store_.get();
}

HeadlessLoop::~HeadlessLoop() {
    Shutdown();
    // The engine holds a raw pointer to the store, so it goes first, while the store is still
    // alive and active.
    engine_.reset();
    // Cleared only if it is still this loop's store; another loop may have made its own active
    // since.
    if (SettingsStore::TryActive() == store_.get()) SettingsStore::SetActive(nullptr);
}

bool HeadlessLoop::Start(std::vector<SceneEntry> buildList) {
    SceneManager::SetBuildList(std::move(buildList));
    int index = SceneManager::BuildIndexOf(options_.startScene);
    if (index < 0) {
        std::string names;
        for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
            names += (i ? ", " : "") + SceneManager::NameOf(i);
        Log::Error("start scene \"{}\" is not in the build list ({})", options_.startScene, names);
        return false;
    }
    SceneManager::LoadScene(index);
    // The switch happens at the end of a frame; the scene's own frames start after it.
    Frame();
    return true;
}

void HeadlessLoop::Frame() {
    // A stop signal ends whatever is running frames (a script's long wait,
    // the demo) the way the game's own quit does: no more frames, then Shutdown.
    if (StopSignal::requested()) {
        engine_->RequestQuit();
        return;
    }
    clock_->Advance(options_.frameTime);
    engine_->Frame();
}

void HeadlessLoop::Frames(int n) {
    for (int i = 0; i < n && !engine_->quitRequested() && !StopSignal::requested(); ++i) Frame();
}

void HeadlessLoop::GameSeconds(double seconds, int maxFrames) {
    const double start = Time::timeAsDouble;
    // The tolerance absorbs rounding: sixty steps of 1/60 may add up to just under 1, and a 61st
    // frame would run without it. `maxFrames` bounds the loop when game time is nearly frozen.
    for (int i = 0; i < maxFrames && Time::timeAsDouble - start < seconds - 1e-9; ++i) {
        if (engine_->quitRequested() || StopSignal::requested()) return;
        Frame();
    }
}

void HeadlessLoop::RunUntilQuit() {
    using Wall = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Wall::duration>(std::chrono::duration<double>(options_.frameTime));
    auto next = Wall::now();
    while (!engine_->quitRequested() && !StopSignal::requested()) {
        Frame();
        // Deadlines advance by a fixed step rather than from the current time, so sleep overruns
        // do not add up. After a slow frame the next ones run without sleeping until the schedule
        // is caught up.
        next += step;
        std::this_thread::sleep_until(next);
    }
}

void HeadlessLoop::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (StopSignal::requested()) Log::Info("Stop signal: saving and quitting");
    // Comes before the save, so that what components write to the store while quitting is saved
    // too.
    engine_->SendApplicationQuit();
    store_->Save();
}

void HeadlessLoop::InstallStopSignals() { StopSignal::Install(); }

bool HeadlessLoop::stopRequested() { return StopSignal::requested(); }

int HeadlessLoop::stopSignal() { return StopSignal::signal(); }

}  // namespace sky
