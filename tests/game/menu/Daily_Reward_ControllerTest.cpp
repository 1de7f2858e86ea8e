/*
 * Plays through a ten-day reward calendar whose state lives in the settings store: an unlock flag
 * and a collected flag for each day, the current day number and the state of the countdown. Each
 * test prepares the store first and then builds the menu from it, since the menu takes its
 * starting state from there. Claims go through the day's button or straight to the calendar, and
 * the results are read back from the coins, the store and the menu.
 */
#include "game/menu/Daily_Reward_Controller.hpp"

#include <gtest/gtest.h>

#include "game/core/_PlayerPrefs.hpp"
#include "tests/game/menu/MenuTestKit.hpp"

namespace sky::test {
namespace {

TEST(Daily_Reward_Controller, FreshInstall_CreatesTwentyFlagsAndOpensDayOne) {
    TestWorld world;
    StartClock();
    RewardMenu m = BuildRewardMenu(world);
    SettingsStore& store = world.store();
    for (int day = 1; day <= 10; ++day) {
        SCOPED_TRACE(day);
        EXPECT_TRUE(store.HasKey(Daily_Reward_Controller::UnlockKey(day)));
        // The fallback of -1 tells a missing flag from one stored as 0.
        EXPECT_EQ(store.GetInt(Daily_Reward_Controller::UnlockKey(day), -1), day == 1 ? 1 : 0);
        EXPECT_TRUE(store.HasKey(Daily_Reward_Controller::CollectedKey(day)));
        EXPECT_EQ(store.GetInt(Daily_Reward_Controller::CollectedKey(day), -1), 0);
        if (day > 1) {
            EXPECT_TRUE(m.Locked(day)) << m.Day(day)->DebugInfo();
        }
    }
    EXPECT_EQ(store.GetInt("Days"), 1);
    EXPECT_EQ(store.GetString("Firsttime"), "yes");
    EXPECT_TRUE(m.Claimable(1));
    EXPECT_TRUE(m.popup->activeSelf()) << "a first start opens the popup and leaves it open";
    EXPECT_EQ(m.time->text, "Claim");
    EXPECT_EQ(m.caption->text, m.clock->Reward_unlock);
    EXPECT_FALSE(m.effect->activeSelf());
    // Further frames must neither close the popup nor start a countdown.
    world.Frames(5);
    EXPECT_TRUE(m.popup->activeSelf());
    EXPECT_EQ(store.GetInt("Inprogress", -1), 0) << "no claim pass: nothing starts a countdown by itself";
}

TEST(Daily_Reward_Controller, AClaimPaysOnceMarksTheDayAndStartsTheNextCountdown) {
    struct Case {
        int day;
        int coins;
        bool startsCountdown;
    };
    // The amount doesn't simply grow with the day: day 3 pays 3000 but day 8 pays 800. Day 10 is
    // the last one, so its claim has no following day to count down to.
    const Case cases[] = {{1, 1000, true}, {3, 3000, true}, {8, 800, true}, {10, 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        TestWorld world;
        StartClock();
        SettingsStore& store = world.store();
        // Day 1 runs on an empty store, which covers the first claim after an install; later days
        // need a calendar already brought to that day and unlocked.
        if (c.day > 1) StoreCalendarAt(store, c.day, true);
        // A balance other than zero shows that the reward is added and doesn't replace the coins:
        // day 3 must end at 3250.
        _PlayerPrefs::SetCoins(250);
        RewardMenu m = BuildRewardMenu(world);
        ASSERT_TRUE(m.Claimable(c.day));

        m.Tap(c.day);
        EXPECT_EQ(_PlayerPrefs::GetCoins(), 250 + c.coins);
        EXPECT_TRUE(m.Collected(c.day));
        EXPECT_EQ(store.GetInt(Daily_Reward_Controller::CollectedKey(c.day)), 1);
        EXPECT_EQ(store.GetString("Firsttime"), "no");
        EXPECT_EQ(store.GetInt("Inprogress"), c.startsCountdown ? 1 : 0);
        EXPECT_EQ(m.clock->in_progresss, c.startsCountdown);
        if (c.startsCountdown) {
            EXPECT_EQ(store.GetString("starttime"), Time_System::FormatLocal(Device::Now()));
            EXPECT_EQ(m.caption->text, m.clock->Reward_lock);
        }
        EXPECT_TRUE(world.log().Contains("daily reward claimed")) << "a claim refreshes the backup";

        // The button is off; a second claim by any path pays nothing more.
        m.calendar->Get_Reward(c.day);
        // The frames and the repeated unlock check give the menu a chance to pay or reopen the day
        // from its stored flags.
        world.Frames(3);
        m.calendar->Check_Already_unlock();
        EXPECT_EQ(_PlayerPrefs::GetCoins(), 250 + c.coins);
        EXPECT_TRUE(m.Collected(c.day));
    }
}

TEST(Daily_Reward_Controller, LockedDaysAndDayNumbersOutOfRangeChangeNothing) {
    TestWorld world;
    StartClock();
    SettingsStore& store = world.store();
    // Day 4 is the current day but not yet unlocked, so neither an unlock request nor a claim may
    // get through.
    StoreCalendarAt(store, 4, false);
    RewardMenu m = BuildRewardMenu(world);
    const int coins = _PlayerPrefs::GetCoins();
    m.calendar->Unlock_Reward(4);
    EXPECT_TRUE(m.Locked(4));
    m.calendar->Get_Reward(4);
    m.calendar->Get_Reward_5();
    EXPECT_EQ(_PlayerPrefs::GetCoins(), coins);
    EXPECT_EQ(store.GetInt("Inprogress"), 0);

    // The numbers lie just below the calendar, just above it and below zero. Each goes in through
    // the stored day and as a direct argument.
    for (int days : {0, 11, -3}) {
        store.SetInt("Days", days);
        m.calendar->Set_Day();
        m.calendar->Unlock_Reward(days);
    }
    for (int day = 4; day <= 10; ++day) EXPECT_EQ(store.GetInt(Daily_Reward_Controller::UnlockKey(day)), 0) << day;
    // An unchecked day number would leave a new key behind, such as Day11_unlock.
    EXPECT_FALSE(store.HasKey("Day11_unlock"));
    EXPECT_FALSE(store.HasKey("Day0_unlock"));
}

}  // namespace
}  // namespace sky::test
