/*
 * Checks what a level does when it ends, from stored progress through to panels, pay, sound,
 * vibration and clock. Progress and settings go into the store before the LevelScene is built,
 * because the manager has already taken its current level by the time the scene stands. A test
 * then sets levelCompleted by hand or finishes a real task, calls LevelComplete or LevelFailed or
 * flies a plane into something, and reads the outcome back. LevelComplete acts within the call,
 * while LevelFailed shows its effects two real seconds later, so failure tests must step real time
 * past that point. The clock, timer and listener pause are statics.
 */
#include "game/level/GamePlayManager.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/device/Device.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/level/Finish.hpp"
#include "content/DataDir.hpp"
#include "content/rewards/RewardLoader.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using GamePlayManagerTest = LevelTest;

// An empty open leaves the "Level" key of the mode unwritten, as on a fresh install, instead of
// storing a number.
struct Progress {
    int mode = 1;
    int current = 1;
    std::optional<int> open;
    int coins = 0;
};

// Level keys carry the mode number, so mode 2 with current 4 writes "CurrentLevel2" = 4, while the
// coins are one purse for all modes. Call it before building the LevelScene, or the manager starts
// on the wrong level.
void Store(TestWorld& w, const Progress& p) {
    SettingsStore& s = w.store();
    s.SetInt("Mode", p.mode);
    s.SetInt("CurrentLevel" + std::to_string(p.mode), p.current);
    if (p.open) s.SetInt("Level" + std::to_string(p.mode), *p.open);
    s.SetInt("Coins", p.coins);
}

// The coins paid match the total text of the row, not its reward text: level 3 shows "1000" and
// "1500" and takes 200 coins to 1700. The next level opens only if the level played is the highest
// open one.
TEST_F(GamePlayManagerTest, GamePlayManager_PaysTheTableUnlocksOnlyAtTheHighestOpenLevelAndPicksThePanel) {
    struct Case {
        Progress before;
        int openAfter;
        int coinsAfter;
        const char* reward;
        const char* total;
        bool lastPanel;
    };
    // With nothing stored, level 1 counts as the highest open, so finishing it opens 2. Level 2
    // played with 5 open leaves 5. Level 10 has nothing after it, so 10 stays and the last panel
    // shows instead of the usual one.
    const Case cases[] = {
        {{1, 1, std::nullopt, 0}, 2, 1000, "500", "1000", false},
        {{1, 3, 3, 200}, 4, 1700, "1000", "1500", false},
        {{1, 2, 5, 0}, 5, 1500, "1000", "1500", false},   // a replay pays but opens nothing
        {{2, 4, 4, 10}, 5, 2010, "1500", "2000", false},
        {{1, 5, 5, 0}, 6, 2000, "1500", "2000", false},
        {{1, 7, 7, 0}, 8, 2500, "2000", "2500", false},
        {{2, 8, 8, 0}, 9, 3000, "2500", "3000", false},
        {{1, 9, 9, 0}, 10, 4000, "3500", "4000", false},
        {{1, 10, 10, 0}, 10, 5000, "4500", "5000", true},
        {{1, 12, 10, 300}, 10, 300, "reward", "total", true},  // no reward row: texts kept, still the last panel
    };
    // The game's own table, handed over as the scene builder hands it.
    const RewardLoader::Result table = RewardLoader::Load(DataDir::SourceTree());
    // Every expected text and sum below comes from this table, so a failed load ends the test here
    // with the loader's own error.
    ASSERT_TRUE(table) << table.error;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.before.mode << " level " << c.before.current);
        TestWorld w;
        Store(w, c.before);
        LevelScene scene(w, Tasks(0));
        // Each world has a new manager, so the rows are handed over again each time. They arrive
        // after the scene is built and still count, since they are looked up on completion.
        for (const RewardTable::Row& r : table.table->rows)
            scene.manager->rewards.push_back({r.level, r.rewardText, r.totalText, r.coins});
        // Confirms the stored level reached the manager; otherwise the wrong row would be paid and
        // the failures below would mislead.
        ASSERT_EQ(scene.manager->currentLevel, c.before.current);
        scene.manager->levelCompleted = true;
        scene.manager->LevelComplete();

        const std::string mode = std::to_string(c.before.mode);
        EXPECT_EQ(w.store().GetInt("Level" + mode, 1), c.openAfter);
        EXPECT_EQ(w.store().GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(scene.refs->rewardText->text, c.reward);
        EXPECT_EQ(scene.refs->totallRewardText->text, c.total);
        EXPECT_EQ(Shown(scene.refs->levelComplete), !c.lastPanel);
        EXPECT_EQ(Shown(scene.refs->lastLevelComplete), c.lastPanel);
        // The log line carries the new balance, not the amount paid: level 3 gives "Coins
        // Added1700". Level 12 has no row and stays at 300, so no line is asked for there.
        if (c.coinsAfter != c.before.coins) {
            EXPECT_TRUE(w.log().Contains("Coins Added" + std::to_string(c.coinsAfter)));
        }
    }
}

TEST_F(GamePlayManagerTest, GamePlayManager_CompletionFreezesTimeStopsTheClockAndPlaysTheJingleThroughThePause) {
    TestWorld w;
    LevelScene scene(w, Tasks(0));
    // Music and timer are set running first, so the checks below see a real change and not a state
    // that was there from the start.
    scene.sounds->GamePlayBGMusic->Play();
    Timer::timerIsRunning = true;
    scene.manager->levelCompleted = true;
    scene.manager->LevelComplete();

    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_FALSE(Timer::timerIsRunning);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_EQ(scene.sounds->GamePlayBGMusic->volume, 0);
    // A paused listener silences ordinary sources, so the jingle needs this flag to be heard. The
    // button sound gets it too but is only made ready, not played.
    EXPECT_TRUE(scene.sounds->levelCompleteSound->ignoreListenerPause);
    EXPECT_TRUE(scene.sounds->levelCompleteSound->isPlaying());
    EXPECT_TRUE(scene.sounds->normalBtnSound->ignoreListenerPause);
    EXPECT_FALSE(scene.sounds->normalBtnSound->isPlaying());
}

TEST_F(GamePlayManagerTest, GamePlayManager_CompletionBeforeAnyDoneTaskChangesNothing) {
    TestWorld w;
    // Coins and an open level are stored on purpose: level 3 is the highest open one, so a payout
    // or an unlock by mistake would show as a changed number.
    Store(w, {1, 3, 3, 200});
    LevelScene scene(w, Tasks(0));
    Timer::timerIsRunning = true;
    scene.manager->LevelComplete();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Timer::timerIsRunning);
    EXPECT_EQ(w.store().GetInt("Coins"), 200);
    EXPECT_EQ(w.store().GetInt("Level1"), 3);
    EXPECT_FALSE(Shown(scene.refs->levelComplete));
    EXPECT_EQ(scene.refs->rewardText->text, "reward");
}

// On failure the phone vibrates only when the sound is on as well; on
// completion the vibration setting alone decides.
TEST_F(GamePlayManagerTest, GamePlayManager_VibrationOnCompletionAndFailure) {
    struct Case {
        float sound, vibration;
        int onCompletion, onFailure;
    };
    // Only 2 counts as on here, and 1.5 is still off. With sound 1 and vibration 2 the phone
    // vibrates on completion but not on failure; with sound 2 and vibration 1 it stays still both
    // times, though the jingle plays.
    const Case cases[] = {{2, 2, 1, 1}, {1, 2, 1, 0}, {2, 1, 0, 0}, {1.5f, 2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Sound " << c.sound << " Vibration " << c.vibration);
        {
            // Completion and failure each get their own world, so the vibration count expected is
            // that of a single call.
            TestWorld w;
            w.store().SetFloat("Sound", c.sound);
            w.store().SetFloat("Vibration", c.vibration);
            LevelScene scene(w, Tasks(0));
            scene.manager->levelCompleted = true;
            scene.manager->LevelComplete();
            EXPECT_EQ(Device::vibrationCount(), c.onCompletion);
            EXPECT_EQ(scene.sounds->levelCompleteSound->isPlaying(), c.sound == 2);
        }
        {
            TestWorld w;
            w.store().SetFloat("Sound", c.sound);
            w.store().SetFloat("Vibration", c.vibration);
            LevelScene scene(w, Tasks(0));
            scene.manager->LevelFailed();
            w.RealSeconds(2.1);
            EXPECT_EQ(Device::vibrationCount(), c.onFailure);
            EXPECT_EQ(scene.sounds->levelFailedSound->isPlaying(), c.sound == 2);
            EXPECT_TRUE(Shown(scene.refs->levelFailed));
        }
    }
}

// Each call runs a routine of its own, timed in real time so the frozen
// clock of a paused level does not hold it.
TEST_F(GamePlayManagerTest, GamePlayManager_EachFailureCallRunsItsOwnRoutineTwoRealSecondsLater) {
    TestWorld w;
    LevelScene scene(w, Tasks(0));
    Timer::timerIsRunning = true;
    // With the game clock at zero a wait in game time would never end, so the panel appearing at
    // all proves the wait runs in real time.
    Time::timeScale = 0;
    scene.manager->LevelFailed();
    scene.manager->LevelFailed();
    // The two checks straddle the delay: at 1.9 s nothing has happened, not even the timer stop,
    // and at 2.1 s everything has.
    w.RealSeconds(1.9);
    EXPECT_FALSE(Shown(scene.refs->levelFailed));
    EXPECT_TRUE(Timer::timerIsRunning);
    EXPECT_EQ(Device::vibrationCount(), 0);
    w.RealSeconds(0.2);
    EXPECT_TRUE(Shown(scene.refs->levelFailed));
    EXPECT_FALSE(Timer::timerIsRunning);
    EXPECT_TRUE(AudioListener::pause);
    // Two calls give two vibrations, which shows that the second call neither replaced the first
    // nor was dropped. No setting is stored, so unset sound and vibration count as on.
    EXPECT_EQ(Device::vibrationCount(), 2);
}

// Only the level's last task done keeps the failure panel away: the plane may
// then run into a Finish or the sea during the closing cutscene. After an
// earlier task the level is still being played, so the sea or a Finish ends
// it on the panel two seconds later; a crash always does, three seconds of
// explosion plus two.
TEST_F(GamePlayManagerTest, GamePlayManager_FailurePanelHiddenOnlyAfterTheLastTask) {
    enum class Then { TouchFinish, Water, Crash };
    struct Case {
        const char* name;
        int tasks;  // the first is done before the plane moves
        Then then;
        double panelAt;  // seconds after the contact; 0 = never
    };
    const Case cases[] = {
        {"finish after the last task", 1, Then::TouchFinish, 0},
        {"sea after the last task", 1, Then::Water, 0},
        {"finish after the first of two", 2, Then::TouchFinish, 2},
        {"sea after the first of two", 2, Then::Water, 2},
        {"crash after a done task", 2, Then::Crash, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        // A long cutscene after each task keeps the level running meanwhile.
        LevelScene scene(w, Tasks(c.tasks, std::vector<float>(c.tasks, 20)), [&](LevelScene&) {
            // Finish and water are trigger zones the plane passes into; the crash case needs a
            // solid box tagged "Floor". The box sits 10 units ahead on the plane's path.
            Entity* obstacle = w.Create("Obstacle");
            obstacle->transform().SetPosition({0, 0, 10});
            AddBox(obstacle, {20, 20, 2}, c.then != Then::Crash);
            if (c.then == Then::TouchFinish) obstacle->AddComponent<Finish>();
            else obstacle->tag = c.then == Then::Water ? "Water" : "Floor";
        });
        // Finishing the first task sets levelCompleted before the plane exists. With one task that
        // is also the last one, which is what separates the first two cases from the rest.
        scene.level->taskComplete();
        ASSERT_TRUE(scene.manager->levelCompleted);
        TestPlane plane(w, {0, 0, 0}, {0, 0, 20});
        Steps(w, 0.5);  // the plane reaches the obstacle
        // The sea still marks the plane as sunk after the last task; only the panel is held back.
        EXPECT_EQ(plane.control->isSinked, c.then == Then::Water);
        if (c.panelAt == 0) {
            // Eight seconds is well past the slowest panel, 5 s, yet short of the 20 s cutscene,
            // so a missing panel is not merely a late one.
            w.RealSeconds(8);
            EXPECT_FALSE(Shown(scene.refs->levelFailed));
            EXPECT_TRUE(scene.manager->levelCompleted);
        } else {
            EXPECT_EQ(plane.control->isCrashed, c.then == Then::Crash);
            // A crash takes levelCompleted back, while a Finish or the sea leaves it set, and the
            // panel must come in both situations.
            EXPECT_EQ(scene.manager->levelCompleted, c.then != Then::Crash);
            // The contact falls somewhere in the 0.5 s already stepped. For a 2 s panel this waits
            // 1.3 s, at most 1.8 s after contact, and the next 0.8 s brings it to at least 2.1 s.
            w.RealSeconds(c.panelAt - 0.5 - 0.2);
            EXPECT_FALSE(Shown(scene.refs->levelFailed));
            w.RealSeconds(0.8);
            EXPECT_TRUE(Shown(scene.refs->levelFailed));
        }
    }
}

// A Finish fails the level for the plane's "Player" colliders, whether it is
// a zone or a solid object; anything else passes.
TEST_F(GamePlayManagerTest, Finish_FailsTheLevelOnPlayerContactOnly) {
    struct Case {
        bool trigger;
        const char* tag;
        bool fails;
    };
    // The tag belongs to the moving plane, not to the Finish. "Body" and "Untagged" must pass
    // through both steps below without a panel.
    const Case cases[] = {{true, "Player", true}, {false, "Player", true}, {true, "Body", false}, {false, "Untagged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.trigger ? "zone" : "solid") << " touched by " << c.tag);
        TestWorld w;
        LevelScene scene(w, Tasks(0), [&](LevelScene&) {
            Entity* finish = w.Create("Finish");
            finish->transform().SetPosition({0, 0, 10});
            AddBox(finish, {20, 20, 2}, c.trigger);
            finish->AddComponent<Finish>();
        });
        TestPlane mover(w, {0, 0, 0}, {0, 0, 20}, false, c.tag);
        // The 0.6 s brings the mover to the Finish 10 units away, and the 2.1 s after it outlasts
        // the delay before the failure panel.
        Steps(w, 0.6);
        w.RealSeconds(2.1);
        EXPECT_EQ(Shown(scene.refs->levelFailed), c.fails);
    }
}

TEST_F(GamePlayManagerTest, GamePlayManager_StartKeepsTheScreenAwakeAndTellsTheMenuMusicTheLevelRuns) {
    TestWorld w;
    w.store();
    Entity* menuMusic = w.Create("MenuMusic");
    menuMusic->tag = "BGMLoop";
    menuMusic->AddComponent<AudioSource>();
    BGMLoop* bgm = menuMusic->AddComponent<BGMLoop>();
    // The menu music has to be registered, and still in scene 1, before the level is built;
    // otherwise the change to 2 below would prove nothing.
    ASSERT_EQ(BGMLoop::BGM, bgm);
    ASSERT_EQ(bgm->activeScene, 1);
    LevelScene scene(w, Tasks(0));
    EXPECT_EQ(bgm->activeScene, 2);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(GamePlayManager::instance, scene.manager);
}

}  // namespace
}  // namespace sky::test
