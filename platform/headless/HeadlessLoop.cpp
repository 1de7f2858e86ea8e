#include "platform/headless/HeadlessLoop.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"

namespace sky {
namespace {

std::atomic<bool> gStop{false};
std::atomic<int> gStopSignal{0};

// The first signal asks the game to save and quit; a second one, for a game
// that does not stop, ends it at once as the signal would have.
void OnStopSignal(int signal) {
    if (gStop.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gStopSignal = signal;
}

}  // namespace

HeadlessLoop::HeadlessLoop(HeadlessOptions options) : options_(std::move(options)) {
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
    engine_.reset();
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
    if (gStop) {
        engine_->RequestQuit();
        return;
    }
    clock_->Advance(options_.frameTime);
    engine_->Frame();
}

void HeadlessLoop::Frames(int n) {
    for (int i = 0; i < n && !engine_->quitRequested() && !gStop; ++i) Frame();
}

void HeadlessLoop::GameSeconds(double seconds, int maxFrames) {
    const double start = Time::timeAsDouble;
    for (int i = 0; i < maxFrames && Time::timeAsDouble - start < seconds - 1e-9; ++i) {
        if (engine_->quitRequested() || gStop) return;
        Frame();
    }
}

void HeadlessLoop::RunUntilQuit() {
    using Wall = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Wall::duration>(std::chrono::duration<double>(options_.frameTime));
    auto next = Wall::now();
    while (!engine_->quitRequested() && !gStop) {
        Frame();
        next += step;
        std::this_thread::sleep_until(next);
    }
}

void HeadlessLoop::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (gStop) Log::Info("Stop signal: saving and quitting");
    engine_->SendApplicationQuit();
    store_->Save();
}

void HeadlessLoop::InstallStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool HeadlessLoop::stopRequested() { return gStop; }

int HeadlessLoop::stopSignal() { return gStopSignal; }

}  // namespace sky
