/*
 * Pins the contract between the static settings wrapper and the store beneath it: the key names,
 * the defaults for missing keys and the few values that are not a plain read or write. Tests write
 * through one side and read through the other, which catches both a misspelt key and a cached
 * value. The fixture activates a fresh store before each test, since the wrapper's static
 * functions take no store argument. The exceptions have tests of their own: the level of mode 3,
 * the first bottle, the coin log line and the combined level unlock.
 */
#include "game/core/_PlayerPrefs.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/core/Mode.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The body runs after the world member is constructed, and this call has to come before any
    // wrapper call so that the wrapper works on this test's store.
    PlayerPrefsTest() { world.store(); }  // the active store from the first call on
    SettingsStore& store() { return world.store(); }
    TestWorld world;
};

TEST_F(PlayerPrefsTest, PlayerPrefs_FreshInstallReadsTheDefaults) {
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        EXPECT_EQ(_PlayerPrefs::GetOpenLevelNumber(mode), 1);
        EXPECT_EQ(_PlayerPrefs::GetCurrentLevelNumber(mode), 1);
    }
    EXPECT_EQ(_PlayerPrefs::GetMode(), static_cast<int>(Mode::Flight_Sim));
    EXPECT_EQ(_PlayerPrefs::GetPlayer(), 1);
    // The overload with a number reads that plane's unlock flag, which starts at 0 even for plane
    // 1, while the overload without one reads the chosen plane, which starts at 1.
    EXPECT_EQ(_PlayerPrefs::GetPlayer(1), 0);
    EXPECT_EQ(_PlayerPrefs::GetCoins(), 0);
    EXPECT_EQ(_PlayerPrefs::GetSound(), 2.0f);
    EXPECT_EQ(_PlayerPrefs::GetMusic(), 2.0f);
    EXPECT_EQ(_PlayerPrefs::GetVibration(), 2.0f);
    EXPECT_EQ(_PlayerPrefs::GetAds(), 0);
    EXPECT_EQ(_PlayerPrefs::GetPolicy(), 0);
    EXPECT_EQ(_PlayerPrefs::GetRateUs(), 0);
    EXPECT_EQ(_PlayerPrefs::GetOpenBottles(), 1);
    EXPECT_EQ(_PlayerPrefs::GetCurrentBottle(), 1);
    // Bottle 1 counts as open on a fresh install although nothing has been stored for it; bottle 2
    // starts closed.
    EXPECT_EQ(_PlayerPrefs::GetOpenBottle(1), 1);
    EXPECT_EQ(_PlayerPrefs::GetOpenBottle(2), 0);
    EXPECT_EQ(_PlayerPrefs::GetUnlockAll(), 0);
    EXPECT_EQ(_PlayerPrefs::GetUnlockLevels(), 0);
    EXPECT_EQ(_PlayerPrefs::GetSenstivity(), 0.0f);
    // Reading never writes a default back.
    EXPECT_FALSE(store().HasKey("Mode"));
    EXPECT_FALSE(store().HasKey("Sound"));
}

// Each operation goes to its own key, as the other scenes and older saves
// spell it; and nothing is cached, so a value written behind the wrapper's
// back is what it reads next.
TEST_F(PlayerPrefsTest, PlayerPrefs_EachValueLivesUnderItsKey) {
    // std::function is needed because some entries are lambdas that fix the mode or plane number
    // and others are the wrapper's functions themselves.
    struct IntCase {
        const char* key;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    // The number is appended to the key as text, so mode 2 gives "Level2", 10 gives
    // "CurrentLevel10" and -1 gives "Level-1", with no range check on the way.
    const IntCase ints[] = {
        {"Level2", [](int v) { _PlayerPrefs::SetOpenLevelNumber(2, v); }, [] { return _PlayerPrefs::GetOpenLevelNumber(2); }},
        {"Level-1", [](int v) { _PlayerPrefs::SetOpenLevelNumber(-1, v); }, [] { return _PlayerPrefs::GetOpenLevelNumber(-1); }},
        {"CurrentLevel2", [](int v) { _PlayerPrefs::SetCurrentLevelNumber(2, v); }, [] { return _PlayerPrefs::GetCurrentLevelNumber(2); }},
        {"CurrentLevel10", [](int v) { _PlayerPrefs::SetCurrentLevelNumber(10, v); }, [] { return _PlayerPrefs::GetCurrentLevelNumber(10); }},
        {"Mode", _PlayerPrefs::SetMode, _PlayerPrefs::GetMode},
        {"Player", [](int v) { _PlayerPrefs::SetPlayer(v); }, [] { return _PlayerPrefs::GetPlayer(); }},
        {"Player3", [](int v) { _PlayerPrefs::SetPlayer(3, v); }, [] { return _PlayerPrefs::GetPlayer(3); }},
        {"Coins", _PlayerPrefs::SetCoins, _PlayerPrefs::GetCoins},
        {"Policy", _PlayerPrefs::SetPolicy, _PlayerPrefs::GetPolicy},
        {"Rate", _PlayerPrefs::SetRateUs, _PlayerPrefs::GetRateUs},
        {"Bottle", _PlayerPrefs::SetOpenBottles, _PlayerPrefs::GetOpenBottles},
        {"CurrentBottle", _PlayerPrefs::SetCurrentBottle, _PlayerPrefs::GetCurrentBottle},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        c.set(-7);  // never validated
        // The fallback 12345 differs from the value written, so a setter that used another key
        // would show up here.
        EXPECT_EQ(store().GetInt(c.key, 12345), -7);
        // Writing 42 straight to the store after the wrapper wrote -7 exposes a getter that
        // remembers its own last value.
        store().SetInt(c.key, 42);
        EXPECT_EQ(c.get(), 42);
    }

    struct FloatCase {
        const char* key;
        void (*set)(float);
        float (*get)();
    };
    const FloatCase floats[] = {
        {"Sound", _PlayerPrefs::SetSound, _PlayerPrefs::GetSound},
        {"Music", _PlayerPrefs::SetMusic, _PlayerPrefs::GetMusic},
        {"Vibration", _PlayerPrefs::SetVibration, _PlayerPrefs::GetVibration},
        {"Senstivity", _PlayerPrefs::SetSenstivity, _PlayerPrefs::GetSenstivity},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.key);
        // 1.37 lies between the usual settings, so the exact comparison shows that the value is
        // stored without rounding or clamping.
        c.set(1.37f);
        EXPECT_EQ(store().GetFloat(c.key, -1.0f), 1.37f);
        store().SetFloat(c.key, 1.5f);
        EXPECT_EQ(c.get(), 1.5f);
    }

    // These setters take no value: they can only raise the flag to 1.
    struct FlagCase {
        const char* key;
        void (*set)();
        int (*get)();
    };
    const FlagCase flags[] = {
        {"Ads", _PlayerPrefs::SetAds, _PlayerPrefs::GetAds},
        {"UnlockAll", _PlayerPrefs::SetUnlockAll, _PlayerPrefs::GetUnlockAll},
    };
    for (const FlagCase& c : flags) {
        SCOPED_TRACE(c.key);
        c.set();
        EXPECT_EQ(store().GetInt(c.key, 0), 1);
        EXPECT_EQ(c.get(), 1);
    }
}

TEST_F(PlayerPrefsTest, PlayerPrefs_FreeModeAlwaysPlaysLevelOne) {
    // The write is kept and only the read is overridden: the store holds 5 under CurrentLevel3
    // while the getter answers 1.
    _PlayerPrefs::SetCurrentLevelNumber(3, 5);
    EXPECT_EQ(_PlayerPrefs::GetCurrentLevelNumber(3), 1);
    EXPECT_EQ(store().GetInt("CurrentLevel3", 0), 5);
    // The mission modes read what was stored.
    _PlayerPrefs::SetCurrentLevelNumber(1, 5);
    EXPECT_EQ(_PlayerPrefs::GetCurrentLevelNumber(1), 5);
}

TEST_F(PlayerPrefsTest, PlayerPrefs_FirstBottleIsAlwaysOpen) {
    // Even an explicit 0 in the store must not close the first bottle, so the getter cannot simply
    // return what it finds.
    store().SetInt("Bottle1", 0);
    EXPECT_EQ(_PlayerPrefs::GetOpenBottle(1), 1);
    EXPECT_EQ(_PlayerPrefs::GetOpenBottle(2), 0);
    _PlayerPrefs::SetOpenBottle(2);
    EXPECT_EQ(store().GetInt("Bottle2", 0), 1);
    EXPECT_EQ(_PlayerPrefs::GetOpenBottle(2), 1);
    // Opening bottle 2 leaves its neighbour closed, since each bottle has its own key.
    EXPECT_EQ(_PlayerPrefs::GetOpenBottle(3), 0);
}

TEST_F(PlayerPrefsTest, PlayerPrefs_SetCoinsLogsTheNewBalance) {
    _PlayerPrefs::SetCoins(250);
    EXPECT_EQ(_PlayerPrefs::GetCoins(), 250);
    // Counting the matches, rather than stopping at the first, also catches a balance logged
    // twice. The text has no space before the number.
    int found = 0;
    for (const LogLine& l : world.log().lines())
        if (l.text == "Coins Added250") ++found;
    EXPECT_EQ(found, 1);
}

TEST_F(PlayerPrefsTest, PlayerPrefs_UnlockLevelsOpensBothMissionModes) {
    // Starts mode 1 partly open at 3, so the unlock has to raise an existing value to 10 as well
    // as fill in the missing one for mode 2.
    _PlayerPrefs::SetOpenLevelNumber(1, 3);
    _PlayerPrefs::SetUnlockLevels();
    EXPECT_EQ(store().GetInt("Level1", 0), 10);
    EXPECT_EQ(store().GetInt("Level2", 0), 10);
    EXPECT_EQ(store().GetInt("UnlockLevels", 0), 1);
    EXPECT_EQ(_PlayerPrefs::GetUnlockLevels(), 1);
    // Mode 3 is left alone; not even a default is written for it.
    EXPECT_FALSE(store().HasKey("Level3"));
}

TEST_F(PlayerPrefsTest, PlayerPrefs_ChosenPlaneAndFirstUnlockFlagAreDifferentKeys) {
    // One argument writes the chosen plane under "Player", two write a plane's flag under
    // "Player0". Were the keys shared, the second call would replace the 4 with 1.
    _PlayerPrefs::SetPlayer(4);
    _PlayerPrefs::SetPlayer(0, 1);
    EXPECT_EQ(_PlayerPrefs::GetPlayer(), 4);
    EXPECT_EQ(_PlayerPrefs::GetPlayer(0), 1);
    EXPECT_EQ(store().GetInt("Player", 0), 4);
    EXPECT_EQ(store().GetInt("Player0", 0), 1);
}

}  // namespace
}  // namespace sky
