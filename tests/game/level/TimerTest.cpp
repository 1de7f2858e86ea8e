/*
 * Puts a Timer on simulated frames and checks its text, its countdown and what happens at zero.
 * Clock builds and wires one timer, and the tests then switch it on and step game or real time.
 * The remaining time and the running switch are static, so tests read and set them on the class
 * and not through the object.
 */
#include "game/level/Timer.hpp"

#include <gtest/gtest.h>

#include "engine/device/Device.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using LevelClockTest = LevelTest;

struct Clock {
    explicit Clock(TestWorld& w, float levelTime = 0) {
        w.store();
        // The batch holds until levelTime is set, and right after it timeRemaining already reads
        // 65 for a 65 second clock, before a frame has run.
        w.engine().BeginBatch();
        Entity* e = w.Create("Clock");
        timer = e->AddComponent<Timer>();
        timer->timeText = w.Create("TimeText", e)->AddComponent<Text>();
        timer->levelFailed = w.Create("LevelFailed", e);
        timer->levelFailed->SetActive(false);
        timer->levelTime = levelTime;
        w.engine().EndBatch();
    }
    Timer* timer = nullptr;
    Text* text() const { return timer->timeText; }
};

TEST_F(LevelClockTest, Timer_ShowsMinutesAndSecondsRoundedDown) {
    struct Case {
        float t;
        const char* shown;
    };
    // 65 splits into 1 minute and 5 seconds, while 59.99 must stay at 00:59 and not round up to
    // 01:00.
    const Case cases[] = {{65, "01:05"}, {5.5f, "00:05"}, {59.99f, "00:59"}, {600, "10:00"}, {0.2f, "00:00"}};
    TestWorld w;
    Clock clock(w);
    for (const Case& c : cases) {
        clock.timer->DisplayTime(c.t);
        EXPECT_EQ(clock.text()->text, c.shown) << c.t;
    }
}

// At time scale 1 the clock counts game time down, shows the time before
// taking the frame off, and at 0 shows the failure panel once and switches off.
TEST_F(LevelClockTest, Timer_CountsDownAndStopsAtZero) {
    TestWorld w;
    Clock clock(w, 65);
    EXPECT_EQ(Timer::timeRemaining, 65);
    Timer::timerIsRunning = true;
    w.Frame(0.1);
    EXPECT_EQ(clock.text()->text, "01:05");
    EXPECT_NEAR(Timer::timeRemaining, 64.9f, 1e-4f);
    // 64.9 less 5.5 leaves 59.4, but the last frame showed 59.5, the value before its own step.
    w.GameSeconds(5.5, 0.1);
    EXPECT_EQ(clock.text()->text, "00:59");
    // About 0.1 s is left here, so the clock must still run.
    w.GameSeconds(59.3, 0.1);
    EXPECT_FALSE(Shown(clock.timer->levelFailed));
    EXPECT_TRUE(Timer::timerIsRunning);
    w.GameSeconds(0.3, 0.1);
    EXPECT_TRUE(Shown(clock.timer->levelFailed));
    EXPECT_FALSE(Timer::timerIsRunning);
    EXPECT_EQ(Timer::timeRemaining, 0);
    EXPECT_EQ(clock.text()->text, "00:00");
    EXPECT_EQ(Device::vibrationCount(), 0);  // no "Viber" = "On" stored
}

TEST_F(LevelClockTest, Timer_HoldsWhenSwitchedOffOrPaused) {
    TestWorld w;
    Clock clock(w, 30);
    clock.text()->text = "untouched";
    w.GameSeconds(2);
    EXPECT_EQ(Timer::timeRemaining, 30);
    EXPECT_EQ(clock.text()->text, "untouched");

    Timer::timerIsRunning = true;
    Time::timeScale = 0;
    w.RealSeconds(2);
    // The running clock takes off frames of zero length, so it still writes its text.
    EXPECT_EQ(Timer::timeRemaining, 30);
    EXPECT_EQ(clock.text()->text, "00:30");
}

TEST_F(LevelClockTest, Timer_RunningOutWithNothingLeftFailsInTheFirstFrameAndVibratesOnViber) {
    TestWorld w;
    w.store().SetString("Viber", "On");
    // With no level time given the clock starts at 0, so the first running frame goes straight to
    // the failure.
    Clock clock(w);
    Timer::timerIsRunning = true;
    w.Frame();
    EXPECT_TRUE(Shown(clock.timer->levelFailed));
    EXPECT_FALSE(Timer::timerIsRunning);
    EXPECT_EQ(Device::vibrationCount(), 1);
}

}  // namespace
}  // namespace sky::test
