/*
 * Checks the daily reward clock: how a countdown is written, stored, resumed and finished, and how
 * its end opens the next day in the calendar. Most tests fix the device clock first, store a
 * calendar and perhaps a running countdown, and only then build the menu, because start-up reads
 * what is stored. Time then moves in simulated seconds, and the results are read from the labels,
 * the day buttons and the store. The order matters, as StoreCountdown measures from the device's
 * current time.
 */
#include "game/menu/Time_System.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "tests/game/menu/MenuTestKit.hpp"

namespace sky::test {
namespace {

TEST(Time_System, CountdownText_TakesItsFormFromTheTimeLeftWhenThePopupOpened) {
    // `remaining` is the time left when the popup opened and picks the form; `secondsLeft` is the
    // time left now and fills in the hours form. Fractions are cut off, so 42.7 gives "0:0:42".
    // From 26 h 10 min the days form keeps "1d 2h " and drops the minutes.
    struct Case {
        double remaining, secondsLeft;
        const char* text;
    };
    const Case cases[] = {
        {42.7, 42.7, "0:0:42"},
        {3 * 3600 + 5 * 60 + 9.4, 3 * 3600 + 5 * 60 + 9.4, "3:5:9"},
        {26 * 3600 + 10 * 60, 26 * 3600 + 10 * 60, "1d 2h "},
        {27 * 3600, 100, "1d 3h "},        // the days form never counts down
        {2 * 3600, 40.2, "0:0:40"},        // opened in the hours form, it keeps it
        {40, 40 - 0.5, "0:0:39"},
        {90, 61, "0:1:1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Time_System::CountdownText(c.remaining, c.secondsLeft), c.text) << c.remaining;
}

TEST(Time_System, StoredInstants_ReadBackToTheWholeSecondAndRefuseAnythingElse) {
    const auto t = std::chrono::system_clock::from_time_t(1767268800) + std::chrono::milliseconds(750);
    const std::string text = Time_System::FormatLocal(t);
    auto back = Time_System::ParseLocal(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(std::chrono::system_clock::to_time_t(*back), 1767268800) << "fractions of a second are dropped";
    // Each string breaks one rule: no date at all, a day or month that does not exist, hour 24, an
    // extra character at the end, a "T" in place of the space, or year 0.
    for (const char* bad : {"", "yesterday", "2026-02-30 10:00:00", "2026-13-01 10:00:00", "2026-01-01 24:00:00",
                            "2026-01-01 10:00:00x", "2026-01-01T10:00:00", "0000-01-01 00:00:00"})
        EXPECT_FALSE(Time_System::ParseLocal(bad)) << bad;
}

TEST(Time_System, ACountdownInThePopupShowsSecondsThenClaimAndOpensTheNextDay) {
    TestWorld world;
    StartClock();
    SettingsStore& store = world.store();
    StoreCalendarAt(store, 2, true);
    // A 30 second interval, so that the whole countdown fits in the test.
    RewardMenu m = BuildRewardMenu(world, 30);
    world.Frames(2);
    EXPECT_FALSE(m.popup->activeSelf()) << "a returning player's popup closes again at once";
    EXPECT_TRUE(m.effect->activeSelf()) << "a day waits to be claimed";
    m.open->onClick.Invoke();
    // Claiming day 2 is what starts the countdown to day 3, and with nothing left to claim the
    // effect goes out.
    m.Tap(2);
    EXPECT_FALSE(m.effect->activeSelf());
    world.GameSeconds(1.0);
    // rfind with position 0 tests for a prefix. After one second the label may read 29 or 28,
    // depending on how the frames fall, and both begin with "0:0:2".
    EXPECT_EQ(m.time->text.rfind("0:0:2", 0), 0u) << m.time->text;
    world.GameSeconds(20.0);
    EXPECT_EQ(m.time->text.rfind("0:0:", 0), 0u) << m.time->text;
    EXPECT_TRUE(m.Locked(3));
    // Brings the total to 31 seconds, just past the end of the 30 second countdown.
    world.GameSeconds(10.0);
    EXPECT_EQ(m.time->text, "ClAIM");
    EXPECT_EQ(m.caption->text, m.clock->Reward_unlock);
    EXPECT_EQ(store.GetInt("Days"), 3);
    EXPECT_EQ(store.GetString("RewardGiven"), "yes");
    EXPECT_EQ(store.GetInt("Inprogress"), 0);
    EXPECT_TRUE(m.Claimable(3));
    EXPECT_TRUE(m.effect->activeSelf());
    EXPECT_TRUE(world.log().Contains("finised= "));
}

TEST(Time_System, ADayLongCountdownShowsDaysAndHoursOnlyAfterItsMinutesPassed) {
    TestWorld world;
    StartClock();
    SettingsStore& store = world.store();
    StoreCalendarAt(store, 2, false);
    // A whole second more, as the stored instants drop the fraction of a second.
    StoreCountdown(store, 3600, 26 * 3600 + 10 * 60 + 3600 + 1);
    // The countdown began an hour ago, so 26 h 10 min and 1 s of it are left when the menu starts.
    RewardMenu m = BuildRewardMenu(world);
    world.Frames(2);
    m.open->onClick.Invoke();
    const std::string before = m.time->text;
    // The ten minutes beyond 26 hours last 600 seconds. At 599 the label must not have changed,
    // and at 601 it must show the days form.
    world.GameSeconds(599);
    EXPECT_EQ(m.time->text, before);
    world.GameSeconds(2);
    EXPECT_EQ(m.time->text, "1d 2h ");
}

TEST(Time_System, ACountdownThatEndedWhileTheMenuWasClosedOpensOneDayAFrameAfterStartUp) {
    struct Case {
        int day;
        int daysAfter;
        const char* rewardGiven;
    };
    // At the last day the clock neither raises "Days" nor says a reward waits.
    const Case cases[] = {{4, 5, "yes"}, {10, 10, "no"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        TestWorld world;
        StartClock();
        SettingsStore& store = world.store();
        // Passing the following day with false leaves "Days" at c.day. For day 10 that means day
        // 11, so all ten days are stored as unlocked and collected.
        StoreCalendarAt(store, c.day + 1, false);  // day c.day claimed
        // Began 90000 seconds ago and lasted 86400, so it ran out an hour before the menu opened.
        StoreCountdown(store, 90000, 86400);
        RewardMenu m = BuildRewardMenu(world);  // start-up
        world.Frame();
        EXPECT_EQ(store.GetInt("Days"), c.daysAfter);
        EXPECT_EQ(store.GetString("RewardGiven"), c.rewardGiven);
        EXPECT_EQ(store.GetInt("Inprogress"), 0);
        // After day 10 there is no next day, and asking for its button would read past the end of
        // the list.
        if (c.day < 10) {
            EXPECT_TRUE(m.Claimable(c.day + 1));
            EXPECT_TRUE(m.Locked(c.day + 2));
        }
        world.Frames(10);
        EXPECT_EQ(store.GetInt("Days"), c.daysAfter) << "one finished countdown opens one day";
    }
}

TEST(Time_System, ANewCountdownDropsThePendingOneSoOneIntervalOpensOneDay) {
    TestWorld world;
    StartClock();
    SettingsStore& store = world.store();
    StoreCalendarAt(store, 3, false);
    RewardMenu m = BuildRewardMenu(world, 60);
    m.clock->start_timer();
    world.GameSeconds(30);
    // The restart at 30 seconds moves the end from 60 to 90. At 65 seconds "Days" is still 2, at
    // 95 it is 3, and at 215 it has not moved again.
    m.clock->start_timer();
    world.GameSeconds(35);
    EXPECT_EQ(store.GetInt("Days"), 2) << "the first countdown's end passed and opened nothing";
    world.GameSeconds(30);
    EXPECT_EQ(store.GetInt("Days"), 3);
    world.GameSeconds(120);
    EXPECT_EQ(store.GetInt("Days"), 3);
}

TEST(Time_System, AnUnreadableStoredCountdownIsLoggedAndThePopupStillWorks) {
    TestWorld world;
    StartClock();
    SettingsStore& store = world.store();
    StoreCalendarAt(store, 2, false);
    // Marked as running, but neither instant has the stored format. The clock must log this, treat
    // the countdown as not running and open no day.
    store.SetInt("Inprogress", 1);
    store.SetString("starttime", "12/01/2026 10:00");
    store.SetString("endtime", "soon");
    RewardMenu m = BuildRewardMenu(world);
    EXPECT_TRUE(world.log().Contains("the stored countdown cannot be read"));
    EXPECT_FALSE(m.clock->in_progresss);
    m.open->onClick.Invoke();
    EXPECT_TRUE(m.popup->activeSelf());
    m.close->onClick.Invoke();
    EXPECT_FALSE(m.popup->activeSelf());
    world.GameSeconds(5);
    EXPECT_EQ(store.GetInt("Days"), 1);
}

TEST(Time_System, SettingTheClockForwardShortensTheWaitAtTheNextVisit) {
    TestWorld world;
    const auto start = StartClock();
    SettingsStore& store = world.store();
    StoreCalendarAt(store, 5, false);
    StoreCountdown(store, 0, 3600);
    // Moved only after the countdown was stored. One hour of waiting set against a clock two hours
    // ahead has already ended, so day 5 opens at start-up.
    Device::SetNow(start + std::chrono::hours(2), true);
    RewardMenu m = BuildRewardMenu(world);
    world.Frame();
    EXPECT_EQ(store.GetInt("Days"), 5);
    EXPECT_TRUE(m.Claimable(5));
}

}  // namespace
}  // namespace sky::test
