/*
 * Takes a mission's menus through pause, resume, the end of the mission and the way to the next
 * scene. Flow registers a short list of scenes and loads one; each mission scene builds a new
 * LevelRig, whose control, manager and panels the tests then work on. The outcome goes from a flag
 * on the control, through the stop of the level's sounds, to GameManager, which opens the matching
 * panel. That order matters: a test sets the flag, calls Freeze and runs a frame. The pause and
 * outcome flags and the time scale are static, so they outlive a scene.
 */
#include "game/menu/GameManager.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/menu/gamplaymanager.hpp"
#include "tests/game/menu/MenuPanelKit.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// A mission scene's menus as the panel builder wires them, beside the
// mission's control.
struct LevelRig {
    GameplayControl* control = nullptr;
    gamplaymanager* manager = nullptr;
    GameManager* game = nullptr;
    TestPanel bar, pause, clear, over, loading;
    Entity* next = nullptr;

    // Runs inside the scene's build callback, so the wiring is complete before the frame in which
    // the components start. Both menu components share the same gameplay bar.
    LevelRig() {
        control = Entity::Create("Control")->AddComponent<GameplayControl>();
        Entity* canvas = Entity::Create("Canvas");
        bar = MakePanel("GamePlay", canvas);
        pause = MakePanel("Pause", canvas);
        clear = MakePanel("LevelClear", canvas);
        // The button is a child of the clear panel, yet the manager switches it by itself, so its
        // own active flag can be checked while the panel is closed.
        next = Entity::Create("Next", clear.entity);
        over = MakePanel("GameOver", canvas);
        loading = MakePanel("Loading", canvas);
        manager = canvas->AddComponent<gamplaymanager>();
        manager->CurrentMenu = bar.menu1;
        manager->gamplaymenu = bar.menu1;
        manager->loadingmenu = loading.menu1;
        manager->nextButton = next;
        game = canvas->AddComponent<GameManager>();
        game->Manager = manager;
        game->gameplaymenu = bar.menu1;
        game->Pause_Menu = pause.menu1;
        game->Levelclear_menu = clear.menu1;
        game->GameOver_Menu = over.menu1;
    }
};

// Startup, MainMenu, the missions Level1 … Level3, then a scene of another kind.
struct Flow {
    TestWorld& w;
    // Empty until a mission scene is built, and replaced by each later one. References into an old
    // rig must not be used after a load, so go through f.rig again.
    std::optional<LevelRig> rig;
    // Counts the mission scenes built, which tells a replay of Level2 from a Level2 that was never
    // left.
    int loads = 0;

    // The scene callbacks capture this, so a Flow must stay at its address and outlive any scene
    // load of its world. A first name that isn't in the list falls back to index 0, Startup.
    Flow(TestWorld& world, const std::string& first) : w(world) {
        w.store();
        std::vector<SceneEntry> build;
        int firstIndex = 0;
        for (const char* name : {"Startup", "MainMenu", "Level1", "Level2", "Level3", "FlightTest"}) {
            const std::string n = name;
            // The size before the push is the index this scene will get: Level2 comes fourth and
            // gets 3.
            if (n == first) firstIndex = static_cast<int>(build.size());
            // Tests for the prefix at position 0, so FlightTest builds no rig.
            const bool mission = n.rfind("Level", 0) == 0;
            build.push_back({n, [this, n, mission](Scene&) {
                                 Entity::Create(n);
                                 if (!mission) return;
                                 rig.emplace();
                                 ++loads;
                             }});
        }
        w.LoadScenes(build, firstIndex);
        w.Frame();  // the scene's first frame: its components start
    }

    // Takes two frames, one with the key down and one with it up. Without the release, the next
    // Press of the same key would not be a new one.
    void Press(KeyCode key) {
        Input::QueueKey(key, true);
        w.Frame();
        Input::QueueKey(key, false);
        w.Frame();
    }
    // The control's outcome routine at the end of its delay: the level's sounds
    // stop, then time nearly stands still.
    void Freeze() {
        GameplayControl::stopLevelSounds.Invoke();
        Time::timeScale = 0.0000001f;
    }
    // Counts lines that equal the text exactly, so longer messages containing it don't add to the
    // result.
    int LogLines(const std::string& text) const {
        int n = 0;
        for (const LogLine& l : w.log().lines()) n += l.text == text ? 1 : 0;
        return n;
    }
};

TEST(GameManagerTest, StartRunsTimeAndClearsTheLevelsFlags) {
    TestWorld w;
    w.store();
    // Leftovers of an earlier mission are planted before the scene loads, so that its start has
    // something to clear.
    for (const char* key : {"Pause", "LevelClear", "GameOver", "RewardVideo", "Load"}) w.store().SetInt(key, 1);
    GameManager::GamePaused = GameManager::LevelCleared = GameManager::GameOver = true;
    Time::timeScale = 0.0000001f;
    Flow f(w, "Level2");
    w.Frame();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(GameManager::GamePaused || GameManager::LevelCleared || GameManager::GameOver);
    // The fallback of -1 makes a removed key fail too: the flags must be written as 0.
    for (const char* key : {"Pause", "LevelClear", "GameOver", "RewardVideo", "Load"}) EXPECT_EQ(w.store().GetInt(key, -1), 0) << key;
    EXPECT_TRUE(f.rig->bar.menu1->isOpen());
    EXPECT_FALSE(f.rig->loading.menu1->isOpen());
}

TEST(GameManagerTest, BackPausesAtATinyTimeScaleAndWritesPauseOnce) {
    TestWorld w;
    Flow f(w, "Level2");
    f.Press(KeyCode::Escape);
    // The mission stays paused over these frames, so a pause handled again in each frame would
    // show up as extra log lines.
    w.Frames(5);
    EXPECT_FLOAT_EQ(Time::timeScale, GameManager::kPausedTimeScale);
    EXPECT_GT(Time::timeScale, 0) << "a paused mission is not stopped completely";
    EXPECT_TRUE(GameManager::GamePaused);
    EXPECT_EQ(w.store().GetInt("Pause"), 1);
    EXPECT_EQ(f.LogLines("Pause"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
    EXPECT_TRUE(f.rig->pause.menu1->isOpen());
    EXPECT_FALSE(f.rig->bar.menu1->isOpen());
    // Half a second of game time would take far too long at the paused time scale, so the
    // animation is given real time.
    w.RealSeconds(0.5);
    EXPECT_TRUE(f.rig->pause.takesInput()) << "its animation runs on real time";

    // Back again while paused: still one line.
    f.Press(KeyCode::Escape);
    EXPECT_EQ(f.LogLines("Pause"), 1);

    // Resuming must undo the time scale, the flag, the volume and the panel swap together.
    f.rig->manager->Resume(f.rig->pause.menu1);
    w.Frame();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(GameManager::GamePaused);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1) << "a mission opened without the menu reads its sound as on";
    EXPECT_TRUE(f.rig->bar.menu1->isOpen());
    EXPECT_FALSE(f.rig->pause.menu1->isOpen());

    // The button reaches the same pause without a key, and the earlier resume must have armed the
    // log line again, which brings the count to 2.
    f.rig->game->gamepause();  // the pause button
    w.Frame();
    EXPECT_FLOAT_EQ(Time::timeScale, GameManager::kPausedTimeScale);
    EXPECT_EQ(f.LogLines("Pause"), 2) << "each pause after a resume logs once";
}

TEST(GameManagerTest, AnEndedMissionShowsItsPanelOnceTheLevelFreezes) {
    struct Case {
        bool cleared;
        const char* key;
    };
    for (Case c : {Case{true, "LevelClear"}, Case{false, "GameOver"}}) {
        TestWorld w;
        Flow f(w, "Level2");
        LevelRig& r = *f.rig;
        (c.cleared ? r.control->levelClear : r.control->gameOver) = true;
        // The outcome flag alone opens no panel; GameManager waits for the level's sounds to stop.
        w.Frames(3);
        EXPECT_FALSE(r.clear.menu1->isOpen() || r.over.menu1->isOpen()) << c.key << ": the control's delay still runs";

        f.Press(KeyCode::Escape);  // Back while the plane comes to rest
        f.Freeze();
        w.Frame();
        TestPanel& shown = c.cleared ? r.clear : r.over;
        TestPanel& other = c.cleared ? r.over : r.clear;
        EXPECT_TRUE(shown.menu1->isOpen()) << c.key;
        EXPECT_FALSE(other.menu1->isOpen()) << c.key;
        EXPECT_FALSE(r.pause.menu1->isOpen()) << c.key << ": the end replaces the pause";
        EXPECT_FALSE(r.bar.menu1->isOpen()) << c.key;
        EXPECT_EQ(GameManager::LevelCleared, c.cleared);
        EXPECT_EQ(GameManager::GameOver, !c.cleared);
        // The pause flag has to go as well, or the ended mission would still count as paused.
        EXPECT_FALSE(GameManager::GamePaused);
        EXPECT_EQ(w.store().GetInt(c.key), 1);
        w.RealSeconds(0.5);
        EXPECT_TRUE(shown.takesInput()) << c.key;
    }
}

TEST(GameManagerTest, APauseStopsNoSoundsThatEndTheMission) {
    TestWorld w;
    Flow f(w, "Level2");
    // Here the usual order is turned round: the stop comes first and the flag after it. A stop
    // seen without an outcome must not be remembered, or the flag would open the panel too early.
    GameplayControl::stopLevelSounds.Invoke();  // the control's own pause raises it too
    f.rig->control->levelClear = true;
    w.Frames(3);
    EXPECT_FALSE(f.rig->clear.menu1->isOpen()) << "the stop came before the outcome";
}

// Each button leaves through the loading panel; the load starts a second of
// game time later.
TEST(GameManagerTest, ReplayNextAndMenuLoadTheirSceneAfterASecond) {
    struct Case {
        void (gamplaymanager::*press)(Menu1*);
        const char* scene;
        int loads;  // mission scenes built, the first one included
    };
    // Replay and Next each build a second mission, so loads reaches 2. The main menu builds none
    // and loads stays at 1.
    for (Case c : {Case{&gamplaymanager::Replay, "Level2", 2}, Case{&gamplaymanager::Next, "Level3", 2},
                   Case{&gamplaymanager::Mainmenu, "MainMenu", 1}}) {
        TestWorld w;
        Flow f(w, "Level2");
        f.rig->control->levelClear = true;
        f.Freeze();
        w.Frame();
        ASSERT_TRUE(f.rig->clear.menu1->isOpen());
        ((*f.rig->manager).*c.press)(f.rig->clear.menu1);
        // Time must run again at once, because the delay before the load counts game time: at a
        // scale of 0.0000001 one second would last ten million real seconds.
        EXPECT_EQ(Time::timeScale, 1) << c.scene;
        EXPECT_FALSE(GameManager::LevelCleared) << c.scene;
        EXPECT_TRUE(f.rig->loading.menu1->isOpen()) << c.scene;
        EXPECT_FALSE(f.rig->clear.menu1->isOpen()) << c.scene;
        // 0.9 s is short of the delay and the next 0.2 s brings the total to 1.1 s, so the load
        // starts between the two checks.
        w.GameSeconds(0.9);
        EXPECT_EQ(gamplaymanager::async1, nullptr) << c.scene;
        EXPECT_EQ(f.loads, 1) << c.scene;
        w.GameSeconds(0.2);
        // The load needs some frames to finish before the active scene changes.
        w.Frames(3);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        EXPECT_EQ(f.loads, c.loads) << c.scene;
        EXPECT_EQ(w.store().GetInt("MenuAds"), std::string(c.scene) == "MainMenu" ? 1 : 0) << c.scene;
    }
}

TEST(GameManagerTest, TheLastMissionHasNoNext) {
    {
        TestWorld w;
        Flow f(w, "Level3");
        // Level3 is followed by FlightTest in the scene list, so being last can't be judged by the
        // end of that list.
        w.Frame();
        EXPECT_FALSE(f.rig->next->activeSelf());
        // Called directly, as the hidden button can't be tapped. Two seconds exceed the one second
        // delay, so a load started by mistake would have changed the scene.
        f.rig->manager->Next(f.rig->clear.menu1);
        w.GameSeconds(2);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Level3");
        EXPECT_FALSE(f.rig->loading.menu1->isOpen());
    }
    // An earlier mission is the counterpart: its button must stay.
    TestWorld w;
    Flow f(w, "Level1");
    w.Frame();
    EXPECT_TRUE(f.rig->next->activeSelf());
}

}  // namespace
}  // namespace sky::test
