#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sky {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What the phone (here: the desktop) offers the game: vibration, network
// reachability, the screen, opening an address, quitting, graphics quality
// and the local date and time. Everything is recorded so the driver and
// tests can see it; the window build installs hooks that act for real.
class Device {
public:
    static void Vibrate();  // logs "Vibrate"
    static int vibrationCount();

    static NetworkReachability internetReachability();
    static void SetReachable(bool reachable);

    static void OpenURL(const std::string& url);  // logs "Open URL <url>"
    static const std::vector<std::string>& openedUrls();

    // Also asks the current engine to stop after this frame.
    static void Quit();
    static bool quitRequested();

    // Local date and time: the system clock, or a fixed instant set by tests
    // (which then advances with the engine's real-time clock if asked).
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    static void SetNow(std::optional<TimePoint> fixed);
    // A set instant that moves on with the current engine's clock, so a test
    // can let simulated hours pass.
    static void SetNow(TimePoint start, bool advanceWithEngineClock);

    struct Hooks {
        std::function<void(const std::string&)> openUrl;
        std::function<void()> vibrate;
        std::function<void()> quit;
    };
    static void SetHooks(Hooks hooks);

    static void Reset();
};

enum class SleepTimeout { SystemSetting, NeverSleep };

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static SleepTimeout sleepTimeout();
    static void SetSleepTimeout(SleepTimeout t);
    static void SetSize(int width, int height, float dpi = 96.0f);  // platform side
    static void Reset();
};

class QualitySettings {
public:
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
    static const std::vector<std::string>& names();  // "Low", "Medium", "High"
    static void Reset();
};

}  // namespace sky
