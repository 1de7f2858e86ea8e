/*
 * Exercises the static Device, Screen and QualitySettings classes, which stand between the engine
 * and the host platform. Requests such as vibrating, opening a URL or quitting are recorded, and
 * are also passed to a hook when one is set. The state is static rather than held by an object, so
 * the tests use Reset to return to the defaults and check that it does.
 */
#include "engine/device/Device.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

TEST(Device, Vibrate_CountsLogsAndCallsTheHook) {
    TestWorld world;
    int hooked = 0;
    // Hooks left empty are allowed; here vibrate alone has a function. The lambda captures a local
    // by reference, so it must not be called once the test has returned.
    Device::SetHooks({.openUrl = {}, .vibrate = [&] { ++hooked; }, .quit = {}});
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(Device::vibrationCount(), 2);
    EXPECT_EQ(hooked, 2);
    EXPECT_EQ(world.log().Count("Vibrate"), 2);
}

TEST(Device, OpenUrl_RecordedAndHandedToTheHook) {
    TestWorld world;
    std::vector<std::string> opened;
    Device::OpenURL("https://example.org/privacy");  // no hook: only recorded
    Device::SetHooks({.openUrl = [&](const std::string& u) { opened.push_back(u); }, .vibrate = {}, .quit = {}});
    Device::OpenURL("https://example.org/store");
    // The record holds both URLs in call order, while the hook saw just the one opened after it
    // was installed.
    EXPECT_EQ(Device::openedUrls(), (std::vector<std::string>{"https://example.org/privacy", "https://example.org/store"}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/store"});
    EXPECT_TRUE(world.log().Contains("https://example.org/store"));
}

TEST(Device, Reachability_SwitchesAndResets) {
    TestWorld world;
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Device::SetReachable(false);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    Device::SetReachable(true);
    EXPECT_NE(Device::internetReachability(), NetworkReachability::NotReachable);
    // Leaves the device offline on purpose, so that the next check shows Reset bringing the
    // connection back.
    Device::SetReachable(false);
    Device::Reset();
    EXPECT_NE(Device::internetReachability(), NetworkReachability::NotReachable);
}

TEST(Device, Quit_StopsTheCurrentEngine) {
    {
        // The inner scope ends the world, and its engine with it, before the part below that needs
        // no current engine.
        TestWorld world;
        int hooked = 0;
        Device::SetHooks({.openUrl = {}, .vibrate = {}, .quit = [&] { ++hooked; }});
        EXPECT_FALSE(world.engine().quitRequested());
        Device::Quit();
        EXPECT_TRUE(Device::quitRequested());
        EXPECT_TRUE(world.engine().quitRequested());
        EXPECT_EQ(hooked, 1);
    }
    // With no engine it is only recorded.
    Device::Reset();
    // Guards the precondition: if an engine were still current, the next Quit would not test the
    // case without one.
    ASSERT_EQ(Engine::TryCurrent(), nullptr);
    Device::Quit();
    EXPECT_TRUE(Device::quitRequested());
    Device::Reset();
    EXPECT_FALSE(Device::quitRequested());
}

TEST(Device, Now_SystemFixedOrAdvancing) {
    TestWorld world;
    // Two direct readings of the system clock bracket Device::Now, which must fall between them.
    auto before = std::chrono::system_clock::now();
    auto now = Device::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::chrono::system_clock::now());

    const Device::TimePoint noon{std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + hours(12)};
    Device::SetNow(noon);
    world.RealSeconds(10);
    EXPECT_EQ(Device::Now(), noon) << "a fixed instant stays put";

    Device::SetNow(noon, true);
    // The base instant is noon and one simulated hour passes, so Now should read 13:00 to within a
    // millisecond.
    world.RealSeconds(3600, 1.0);
    EXPECT_NEAR(std::chrono::duration<double>(Device::Now() - noon).count(), 3600, 1e-3)
        << "an advancing instant follows the engine's clock";
    // An empty optional drops the override and returns to the system clock. The five-second margin
    // allows for a slow test run.
    Device::SetNow(std::nullopt);
    EXPECT_LT(std::chrono::abs(Device::Now() - std::chrono::system_clock::now()), seconds(5));
}

TEST(Screen, SizeSleepAndReset) {
    TestWorld world;
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    Screen::SetSize(1280, 720, 144);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FLOAT_EQ(Screen::dpi(), 144);
    Screen::SetSize(0, 0, 0);  // a minimised window
    // Sizes are clamped to at least one pixel, so code that divides by the width or height, as an
    // aspect ratio does, never meets zero.
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    EXPECT_GT(Screen::dpi(), 0);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST(QualitySettings, LevelsAndBadLevels) {
    TestWorld world;
    ASSERT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // Three names make 0 to 2 the valid levels, so these are the values just outside each end. A
    // bad level keeps the current one and logs one warning, hence the two counted below.
    for (int bad : {-1, 3}) {
        QualitySettings::SetQualityLevel(bad);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0) << bad;
    }
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 2);
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

}  // namespace
}  // namespace sky
