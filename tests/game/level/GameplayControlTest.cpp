/*
 * Checks the rules of a mission: its countdown, when it counts as cleared or lost, the record it
 * leaves, pausing, and the shared state it resets. Mission() loads a named scene, wires the
 * control to the aircraft's static events and runs one frame; tests then raise those events or
 * call the control directly. Rings, airportID and stopTimer are statics that Start overwrites, so
 * a test must set them after Mission() unless the reset itself is under test. Outcomes latch at
 * once, but the record, the silence and the near-stop of time follow a second later.
 */
#include "game/level/GameplayControl.hpp"

#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using GameplayControlTest = LevelTest;

// A mission scene named `scene` holding the mission control, wired to the
// aircraft's outcome events as the mission builder wires it. One frame runs Start.
GameplayControl* Mission(TestWorld& w, const std::string& scene, const std::function<void(GameplayControl&)>& set = {}) {
    w.store();
    GameplayControl* control = nullptr;
    w.LoadScenes({{scene, [&](Scene&) {
                       Entity* root = Entity::Create("Mission");
                       control = root->AddComponent<GameplayControl>();
                       control->levelClearEvent = &AirplaneControl::levelClearEvent;
                       control->gameOverEvent = &AirplaneControl::gameOverEvent;
                       control->timerText = Entity::Create("Countdown", root)->AddComponent<Text>();
                       // The caller's settings go in last, before the first frame, so Start
                       // already sees the timer and ring count. Statics set here would be wiped by
                       // Start.
                       if (set) set(*control);
                   }}});
    w.Frame();
    return control;
}

TEST_F(GameplayControlTest, Countdown_ShowsTheTimeLeftAfterEachFrameAndEndsTheMissionAtZero) {
    TestWorld w;
    GameplayControl* c = Mission(w, "Level9", [](GameplayControl& g) {
        g.timedLevel = true;
        g.timer = 65;
    });
    // The start frame ran Start only after the countdown's frame: the first
    // frame time has already been taken off.
    EXPECT_EQ(c->timerText->text, "01:04");
    // After the first frame a little under 65 s is left, so 30 s more shows 34. The next 35.5 s
    // overshoots zero, and the timer must be held at 0 instead of going negative.
    w.GameSeconds(30);
    EXPECT_EQ(c->timerText->text, "00:34");
    w.GameSeconds(35.5);
    EXPECT_TRUE(c->gameOver);
    EXPECT_EQ(c->timerText->text, "00:00");
    EXPECT_EQ(c->timer, 0);
    // After the latch the label is left alone, and a second after it time is all but stopped.
    c->timerText->text = "left alone";
    // A second and a bit, to get past the delay between losing the mission and time being slowed.
    w.GameSeconds(1.2);
    EXPECT_EQ(c->timerText->text, "left alone");
    EXPECT_FLOAT_EQ(Time::timeScale, GameplayControl::kFrozen);
}

TEST_F(GameplayControlTest, Countdown_StandsStillWhileStopped) {
    TestWorld w;
    GameplayControl* c = Mission(w, "Level9", [](GameplayControl& g) {
        g.timedLevel = true;
        g.timer = 10;
    });
    c->timerText->text = "held";
    // Has to come after Mission(), because Start clears the flag. The 20 s that follow are twice
    // what the timer holds, so a running countdown would have ended the mission.
    GameplayControl::stopTimer = true;
    w.GameSeconds(20);
    EXPECT_EQ(c->timerText->text, "held");
    EXPECT_FALSE(c->gameOver);
}

TEST_F(GameplayControlTest, ClockText_TruncatesMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions are dropped, not rounded: 59.99 shows "00:59", where rounding would give 60
    // seconds.
    for (const Case c : {Case{65, "01:05"}, Case{5.5f, "00:05"}, Case{59.99f, "00:59"}, Case{600, "10:00"},
                         Case{0, "00:00"}}) {
        EXPECT_EQ(GameplayControl::ClockText(c.seconds), c.shown) << c.seconds;
    }
}

// The clear rule, raised through the aircraft's event as a mission goal raises it.
TEST_F(GameplayControlTest, LevelClear_HoldsOnlyWithEveryRingTakenAndTheDestinationReached) {
    struct Case {
        bool rescue;
        int rings;
        const char* airport;
        bool clears;
        int score;  // "LevelScore" afterwards
    };
    // An ordinary mission needs no rings left and exactly "Airport2"; the lower-case spelling does
    // not match. A rescue mission ignores the airport and needs only the rings. The score of 100
    // goes to the ordinary clear alone, and a rescue clear leaves it at 0.
    for (const Case k : {Case{false, 1, "Airport2", false, 0}, Case{false, 0, "Airport1", false, 0},
                         Case{false, 0, "", false, 0}, Case{false, 0, "airport2", false, 0},
                         Case{false, 0, "Airport2", true, 100}, Case{true, 1, "", false, 0},
                         Case{true, 0, "", true, 0}, Case{true, 0, "Airport1", true, 0}}) {
        SCOPED_TRACE(::testing::Message() << "rescue " << k.rescue << " rings " << k.rings << " airport \"" << k.airport
                                          << "\"");
        TestWorld w;
        GameplayControl* c = Mission(w, "Level3", [&](GameplayControl& g) {
            g.rescueLevel = k.rescue;
            g.numberOfRings = 1;
        });
        EXPECT_EQ(GameplayControl::rings, 1);
        // Start has just set rings to 1 and emptied the airport, so the values of the case are put
        // in only now, right before the event.
        GameplayControl::rings = k.rings;
        GameplayControl::airportID = k.airport;
        AirplaneControl::levelClearEvent.Invoke(1);
        EXPECT_EQ(c->levelClear, k.clears);
        EXPECT_EQ(w.store().GetInt("LevelScore", 0), k.score);
    }
}

TEST_F(GameplayControlTest, LevelClear_AfterTheLastRingClearsOnTheNextEvent) {
    TestWorld w;
    GameplayControl* c = Mission(w, "Level7", [](GameplayControl& g) {
        g.rescueLevel = true;
        g.numberOfRings = 1;
    });
    // An event that comes while a ring is left is dropped, not remembered. Taking the last ring
    // does not clear the mission by itself; it takes another event.
    AirplaneControl::levelClearEvent.Invoke(1);
    EXPECT_FALSE(c->levelClear);
    GameplayControl::rings = 0;
    AirplaneControl::levelClearEvent.Invoke(1);
    EXPECT_TRUE(c->levelClear);
}

TEST_F(GameplayControlTest, Latches_EachOutcomeBlocksTheOther) {
    {
        TestWorld w;
        GameplayControl* c = Mission(w, "Level5", [](GameplayControl& g) { g.rescueLevel = true; });
        AirplaneControl::gameOverEvent.Invoke(2);
        AirplaneControl::levelClearEvent.Invoke(1);
        EXPECT_TRUE(c->gameOver);
        EXPECT_FALSE(c->levelClear);
        // Long enough for the delayed record to be written if the late clear had slipped through;
        // the key staying at 0 shows that it had not.
        w.GameSeconds(3);
        EXPECT_EQ(w.store().GetInt("levelscleared", 0), 0);
    }
    {
        TestWorld w;
        GameplayControl* c = Mission(w, "Level5", [](GameplayControl& g) { g.rescueLevel = true; });
        AirplaneControl::levelClearEvent.Invoke(1);
        AirplaneControl::gameOverEvent.Invoke(2);
        EXPECT_TRUE(c->levelClear);
        EXPECT_FALSE(c->gameOver);
    }
}

TEST_F(GameplayControlTest, LevelClear_RaisesTheClearedRecordToThisMissionAfterTheDelay) {
    struct Case {
        const char* scene;
        int before;  // -1: absent
        int after;   // -1: still absent
    };
    // The mission number comes from the scene name and the record only rises: 3 becomes 7, but 9
    // stays 9. "Level29" still counts, while "Level30" leaves the record alone and does not even
    // create it.
    for (const Case k : {Case{"Level7", 3, 7}, Case{"Level7", 9, 9}, Case{"Level7", -1, 7}, Case{"Level30", 12, 12},
                         Case{"Level30", -1, -1}, Case{"Level29", 28, 29}}) {
        SCOPED_TRACE(::testing::Message() << k.scene << " with " << k.before);
        TestWorld w;
        if (k.before >= 0) w.store().SetInt("levelscleared", k.before);
        int silenced = 0;
        GameplayControl::stopLevelSounds.AddListener([&] { ++silenced; });
        GameplayControl* c = Mission(w, k.scene, [](GameplayControl& g) { g.rescueLevel = true; });
        c->CallLevelClear(1);
        // The checks at 0.5 s and 1.1 s enclose the one-second delay: first no silence and the old
        // record, then one silence and the new one.
        w.GameSeconds(0.5);
        EXPECT_EQ(silenced, 0);
        EXPECT_EQ(w.store().GetInt("levelscleared", -1), k.before);
        w.GameSeconds(0.6);
        EXPECT_EQ(silenced, 1);
        EXPECT_EQ(w.store().GetInt("levelscleared", -1), k.after);
        EXPECT_FLOAT_EQ(Time::timeScale, GameplayControl::kFrozen);
    }
}

TEST_F(GameplayControlTest, Events_AreHeardOnlyWhileTheControlIsActive) {
    TestWorld w;
    GameplayControl* c = Mission(w, "Level5", [](GameplayControl& g) { g.rescueLevel = true; });
    c->entity().SetActive(false);
    AirplaneControl::levelClearEvent.Invoke(1);
    AirplaneControl::gameOverEvent.Invoke(1);
    EXPECT_FALSE(c->levelClear);
    EXPECT_FALSE(c->gameOver);
    // Switching the control back on makes it listen again, but the events raised meanwhile are not
    // replayed, so the game over can still latch.
    c->entity().SetActive(true);
    AirplaneControl::gameOverEvent.Invoke(1);
    EXPECT_TRUE(c->gameOver);
}

TEST_F(GameplayControlTest, ChangePlayer_KeepsTheStoredPlaneBetweenOneAndTen) {
    struct Case {
        int stored, no, after;
    };
    // The step is added and the sum clamped: 10 + 1 stays 10, 2 - 5 = -3 becomes 1, and 9 + 4 = 13
    // becomes 10.
    for (const Case k : {Case{10, 1, 10}, Case{2, -5, 1}, Case{3, 2, 5}, Case{1, -1, 1}, Case{9, 4, 10}}) {
        TestWorld w;
        GameplayControl* c = Mission(w, "Level1");
        _PlayerPrefs::SetPlayer(k.stored);
        c->ChangePlayer(k.no);
        EXPECT_EQ(_PlayerPrefs::GetPlayer(), k.after) << k.stored << " + " << k.no;
    }
}

TEST_F(GameplayControlTest, Pause_LogsOncePerPauseAndHoldsTimeNearlyStill) {
    TestWorld w;
    GameplayControl* c = Mission(w, "Level2");
    int silenced = 0, resumed = 0;
    GameplayControl::stopLevelSounds.AddListener([&] { ++silenced; });
    GameplayControl::resumeLevelSounds.AddListener([&] { ++resumed; });
    c->Pause();
    c->Pause();
    EXPECT_EQ(w.log().Count("Pause is here"), 1);
    // The second Pause silences the level again although it logs nothing. Resume arms the log line
    // anew, so the pause after it is counted as the second.
    EXPECT_EQ(silenced, 2);
    EXPECT_FLOAT_EQ(Time::timeScale, GameplayControl::kFrozen);
    c->Resume();
    EXPECT_EQ(resumed, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    c->Pause();
    EXPECT_EQ(w.log().Count("Pause is here"), 2);
}

TEST_F(GameplayControlTest, Start_ResetsTheMissionsSharedState) {
    TestWorld w;
    // These stand for leftovers of an earlier mission, so they are set before Mission() runs
    // Start.
    GameplayControl::airportID = "Airport2";
    GameplayControl::stopTimer = true;
    w.store().SetInt("ShowInterstitial", 4);
    Mission(w, "Level4", [](GameplayControl& g) { g.numberOfRings = 6; });
    EXPECT_EQ(GameplayControl::rings, 6);
    EXPECT_EQ(GameplayControl::airportID, "");
    EXPECT_FALSE(GameplayControl::stopTimer);
    // The default of -1 tells a key reset to 0 from one that was removed.
    EXPECT_EQ(w.store().GetInt("ShowInterstitial", -1), 0);
}

}  // namespace
}  // namespace sky::test
