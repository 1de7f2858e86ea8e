/*
 * Records what the game asks of the device and passes it on to optional hooks. One DeviceState,
 * reached through State, holds the counters, flags, hooks and clock override behind the static
 * methods. Requests are recorded and logged before a hook runs, so the record is complete with no
 * hook installed. Now picks between the system clock, a frozen instant and one that follows the
 * engine clock.
 */
#include "engine/device/Device.hpp"

#include "engine/core/ClassState.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace sky {
namespace {

struct DeviceState {
    int vibrations = 0;
    bool reachable = true;
    std::vector<std::string> urls;
    bool quit = false;
    std::optional<Device::TimePoint> fixedNow;
    bool advance = false;
    double clockAtSet = 0;  // the engine clock when an advancing instant was set
    Device::Hooks hooks;
};

// Built on first use, so it is ready even when called during static initialisation.
DeviceState& State() {
    static DeviceState s;
    return s;
}

// Without a current engine the clock reads 0, so an advancing instant set and read with no engine
// stays put.
double EngineClockNow() {
    Engine* e = Engine::TryCurrent();
    return e ? e->clock().Now() : 0.0;
}

}  // namespace

void Device::Vibrate() {
    DeviceState& s = State();
    ++s.vibrations;
    Log::Info("Vibrate");
    if (s.hooks.vibrate) s.hooks.vibrate();
}

int Device::vibrationCount() { return State().vibrations; }

NetworkReachability Device::internetReachability() {
    return State().reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::SetReachable(bool reachable) {
    DeviceState& s = State();
    if (s.reachable != reachable) Log::Info(reachable ? "Network reachable" : "Network not reachable");
    s.reachable = reachable;
}

void Device::OpenURL(const std::string& url) {
    DeviceState& s = State();
    s.urls.push_back(url);
    Log::Info("Open URL {}", url);
    if (s.hooks.openUrl) s.hooks.openUrl(url);
}

const std::vector<std::string>& Device::openedUrls() { return State().urls; }

void Device::Quit() {
    DeviceState& s = State();
    // Only the first request is logged, but the engine and the hook are told on every call. The
    // flag stays set until Reset.
    if (!s.quit) Log::Info("Application quit requested");
    s.quit = true;
    if (Engine* e = Engine::TryCurrent()) e->RequestQuit();
    if (s.hooks.quit) s.hooks.quit();
}

bool Device::quitRequested() { return State().quit; }

Device::TimePoint Device::Now() {
    const DeviceState& s = State();
    if (!s.fixedNow) return std::chrono::system_clock::now();
    if (!s.advance) return *s.fixedNow;
    // An instant set when the engine clock read 5 s and queried at 65 s comes back one minute
    // later.
    auto passed = std::chrono::duration<double>(EngineClockNow() - s.clockAtSet);
    return *s.fixedNow + std::chrono::duration_cast<std::chrono::system_clock::duration>(passed);
}

void Device::SetNow(std::optional<TimePoint> fixed) {
    DeviceState& s = State();
    s.fixedNow = fixed;
    // Clears a former advancing mode, which would otherwise keep adding engine time to the new
    // instant. An empty value goes back to the system clock.
    s.advance = false;
}

void Device::SetNow(TimePoint start, bool advanceWithEngineClock) {
    DeviceState& s = State();
    s.fixedNow = start;
    s.advance = advanceWithEngineClock;
    s.clockAtSet = EngineClockNow();
}

void Device::SetHooks(Hooks hooks) { State().hooks = std::move(hooks); }

// Drops the installed hooks and the clock override too, not just the records.
void Device::Reset() { State() = DeviceState{}; }

const ClassState deviceState("Device", &Device::Reset);

}  // namespace sky
