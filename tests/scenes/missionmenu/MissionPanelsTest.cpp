/*
 * Checks the panels that BuildMissionPanels puts into a mission, using a small build of otherwise
 * nearly empty scenes. Missions loads one of them and keeps the control and panels that its scene
 * builder made. A test then taps buttons, or plays the end of a level by setting a flag on the
 * control, invoking stopLevelSounds and all but stopping the clock. The result is read from the
 * panels' open state, the active scene and the store.
 */
#include "scenes/missions/MissionPanels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/FontFace.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/menu/GameManager.hpp"
#include "game/menu/Menu.hpp"
#include "game/menu/Menu1.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/scenes/missionmenu/MissionMenuScreens.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// Mission scenes holding only what a mission builder gives the panels: its
// control beside them. Level29 and Level30 end the build's missions.
struct Missions {
    // Both members are filled when a Level scene is built and replaced when another one loads, so
    // after NEXT they belong to Level30.
    GameplayControl* control = nullptr;
    MissionPanels panels;

    // The scene builders capture this, so the object must stay where it is and outlive each scene
    // load of the world.
    Missions(TestWorld& w, const std::string& first) {
        w.store();
        std::vector<SceneEntry> build;
        int firstIndex = 0;
        // The order matters: MainMenu is index 1, which the failed mission test expects, and
        // FlightTest follows Level30, so the last mission is not simply the last scene.
        for (const char* name : {"Startup", "MainMenu", "Level29", "Level30", "FlightTest"}) {
            const std::string n = name;
            // The size before the push is the index the entry is about to get: two scenes come
            // before Level29, so it starts at 2.
            if (n == first) firstIndex = static_cast<int>(build.size());
            build.push_back({n, [this, n](Scene&) {
                                 Entity* root = Entity::Create(n);
                                 // Searching backwards from position 0 can match only at the
                                 // start, which makes this a prefix test. Startup, MainMenu and
                                 // FlightTest end here with a bare root and leave the members as
                                 // they were.
                                 if (n.rfind("Level", 0) != 0) return;
                                 control = root->AddComponent<GameplayControl>();
                                 panels = BuildMissionPanels(*ShippedContent());
                             }});
        }
        w.LoadScenes(build, firstIndex);
        w.Frame();
    }
    Menu1* Panel(Entity* e) const { return e->GetComponent<Menu1>(); }
};

TEST(MissionPanels, EveryPanelCarriesBothPanelComponentsAndOnlyTheBarStartsOpen) {
    TestWorld w;
    Missions m(w, "Level29");
    w.RealSeconds(0.5);
    for (Entity* e : {m.panels.gameplay, m.panels.pause, m.panels.levelClear, m.panels.gameOver, m.panels.loading}) {
        ASSERT_NE(e->GetComponent<Menu>(), nullptr) << e->name;
        ASSERT_NE(e->GetComponent<Menu1>(), nullptr) << e->name;
        EXPECT_EQ(e->GetComponent<Menu1>()->isOpen(), e == m.panels.gameplay) << e->name;
        EXPECT_EQ(e->parent(), m.panels.canvas) << e->name;
    }
    // The paths tapped in these tests begin at a root entity called Canvas, so its name and lack
    // of a parent are part of the contract.
    EXPECT_EQ(m.panels.canvas->name, "Canvas");
    EXPECT_EQ(m.panels.canvas->parent(), nullptr);
    EXPECT_EQ(Entity::Find("Canvas/Loading/Dial/Percent")->GetComponent<Text>()->text, "0%");
}

TEST(MissionPanels, ThePauseButtonPausesAndResumeCarriesOn) {
    TestWorld w;
    Missions m(w, "Level29");
    Tap("Canvas/GamePlay/Pause");
    w.Frame();
    EXPECT_FLOAT_EQ(Time::timeScale, GameManager::kPausedTimeScale);
    // The wait is in real time because the game clock is now at its paused scale.
    w.RealSeconds(0.5);
    EXPECT_TRUE(m.Panel(m.panels.pause)->isOpen());
    Tap("Canvas/Pause/Buttons/Resume");
    w.Frame();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(m.Panel(m.panels.pause)->isOpen());
    EXPECT_TRUE(m.Panel(m.panels.gameplay)->isOpen());
}

// A mission cleared: its panel once the level froze; NEXT loads the next
// mission, and the last mission has none.
TEST(MissionPanels, ACleardMissionShowsItsPanelAndNextLeadsOnExceptAfterTheLast) {
    for (const char* scene : {"Level29", "Level30"}) {
        SCOPED_TRACE(scene);
        TestWorld w;
        Missions m(w, scene);
        const bool last = std::string(scene) == "Level30";
        m.control->levelClear = true;
        GameplayControl::stopLevelSounds.Invoke();
        // Nearly frozen but not zero: the half second of real time below is worth only 0.00000005
        // seconds at this scale, and the panel must open all the same.
        Time::timeScale = 0.0000001f;
        w.Frame();
        w.RealSeconds(0.5);
        EXPECT_TRUE(m.Panel(m.panels.levelClear)->isOpen());
        // Level30 has FlightTest after it in the build, yet offers no NEXT because that scene is
        // not a mission.
        EXPECT_EQ(Shown("Canvas/LevelClear/Buttons/Next"), !last);
        EXPECT_TRUE(Shown("Canvas/LevelClear/Buttons/Replay"));
        EXPECT_TRUE(Shown("Canvas/LevelClear/Buttons/Menu"));
        // The row stays centred on the card either way.
        const float left = Entity::Find("Canvas/LevelClear/Buttons/Menu")->GetComponent<RectTransform>()->GetWorldCorners()[0].x;
        const std::string rightmost = last ? "Replay" : "Next";
        const float right =
            Entity::Find("Canvas/LevelClear/Buttons/" + rightmost)->GetComponent<RectTransform>()->GetWorldCorners()[2].x;
        EXPECT_NEAR((left + right) * 0.5f, static_cast<float>(Screen::width()) * 0.5f, 1.0f);
        if (last) continue;
        Tap("Canvas/LevelClear/Buttons/Next");
        // The loading panel opens within the tap itself; the scene change follows after the game
        // time and frames below.
        EXPECT_TRUE(m.Panel(m.panels.loading)->isOpen());
        w.GameSeconds(1.1);
        w.Frames(3);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Level30");
    }
}

TEST(MissionPanels, AFailedMissionOffersReplayAndMenu) {
    TestWorld w;
    Missions m(w, "Level29");
    m.control->gameOver = true;
    GameplayControl::stopLevelSounds.Invoke();
    Time::timeScale = 0.0000001f;
    w.Frame();
    // One frame is enough here, with no wait in real time as for a cleared mission.
    EXPECT_TRUE(m.Panel(m.panels.gameOver)->isOpen());
    Tap("Canvas/GameOver/Buttons/Menu");
    w.GameSeconds(1.1);
    w.Frames(3);
    // Index 1 is MainMenu in the build list above.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(w.store().GetInt("MenuAds"), 1);
}

TEST(MissionPanels, FitFromFourThirdsToTwentyOneNinths) {
    if (!FontFace::Default(0).loaded()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Size {
        int width, height;
    };
    for (Size s : {Size{1024, 768}, Size{1280, 720}, Size{2560, 1080}, Size{3840, 2160}}) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        TestWorld w;
        // The size has to be in place before Missions builds the panels, and it is reset at the
        // end because it is static state.
        Screen::SetSize(s.width, s.height);
        Missions m(w, "Level29");
        for (Entity* panel : {m.panels.gameplay, m.panels.pause, m.panels.levelClear, m.panels.gameOver, m.panels.loading})
            ExpectFitsTheScreen(*panel, static_cast<float>(s.width), static_cast<float>(s.height));
        Screen::Reset();
    }
}

}  // namespace
}  // namespace sky::test
