/*
 * Drives the menu scene as a player would: a button is tapped by its entity path, time passes, and
 * the test reads what is shown, stored or loaded. OpenMenu brings a TestWorld to the menu scene,
 * so a setting that a test depends on is written to the store before that call. Tap invokes the
 * click handler directly, while opening panels and loading scenes are given frames or seconds
 * before they are checked.
 */
#include "scenes/missions/MenuScene.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/FontFace.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/Menu1.hpp"
#include "game/menu/MenuManger.hpp"
#include "scenes/BuildList.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/scenes/missionmenu/MissionMenuScreens.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

const std::string kCanvas = "Menu/Canvas/";

void OpenMenu(TestWorld& w) {
    auto list = BuildList(ShippedContent());
    // The scene is looked up by name, so a change in build order breaks the one test that pins
    // index 6 and not the others.
    int menu = 0;
    while (menu < static_cast<int>(list.size()) && list[static_cast<std::size_t>(menu)].name != "Menu") ++menu;
    w.LoadScenes(std::move(list), menu);
    w.Frame();
    w.RealSeconds(0.5);
}

TEST(MenuScene, IsBuildIndexSixAndOpensOnItsMainScreen) {
    TestWorld w;
    w.store();
    OpenMenu(w);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 6);
    auto* m = Entity::Find("Menu")->GetComponent<MenuManger>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->CurrentMenu->isOpen());
    EXPECT_EQ(m->CurrentMenu->entity().name, "Main");
    EXPECT_EQ(m->GraphicArray.size(), 30u);
    EXPECT_EQ(m->Models.size(), ShippedContent()->planes->size());
}

// A player who cleared three missions: the first four are open.
TEST(MenuScene, MissionsPastTheClearedShowTheirLockAndTheOpenOnesStart) {
    TestWorld w;
    // With 3 cleared, mission 4 is the next to play: 4 > 4 is false, so its lock is hidden, while
    // 5 > 4 gives mission 5 a lock.
    w.store().SetInt("levelscleared", 3);
    OpenMenu(w);
    Tap(kCanvas + "Main/Buttons/Missions");
    w.RealSeconds(0.5);
    for (int mission = 1; mission <= 30; ++mission)
        EXPECT_EQ(Shown(kCanvas + "Missions/Grid/Mission" + std::to_string(mission) + "/Lock"), mission > 4) << mission;
    EXPECT_TRUE(Shown(kCanvas + "Missions/Preview/Mission4")) << "the next mission to play is chosen";
    EXPECT_TRUE(Shown(kCanvas + "Missions/Preview/Start"));

    // A locked mission can still be chosen: the preview moves from mission 4 to 5, and the lock
    // takes the place of the start button.
    Tap(kCanvas + "Missions/Grid/Mission5");
    EXPECT_FALSE(Shown(kCanvas + "Missions/Preview/Start"));
    EXPECT_TRUE(Shown(kCanvas + "Missions/Preview/Lock"));
    EXPECT_TRUE(Shown(kCanvas + "Missions/Preview/Mission5"));
    EXPECT_FALSE(Shown(kCanvas + "Missions/Preview/Mission4"));

    Tap(kCanvas + "Missions/Grid/Mission2");
    // The stored selection counts from zero, so Mission2 is kept as 1 although the scene it starts
    // is named Level2.
    EXPECT_EQ(w.store().GetInt("MissionSelected"), 1);
    Tap(kCanvas + "Missions/Preview/Start");
    // After one game second the dial still reads 0%; the scene has changed by 3.2 seconds and
    // three more frames.
    w.GameSeconds(1);
    EXPECT_EQ(Entity::Find(kCanvas + "Loading/Dial/Percent")->GetComponent<Text>()->text, "0%");
    w.GameSeconds(2.2);
    w.Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level2");
}

// "Cash" is never earned: the second model opens the store panel; its OK
// brings the shop back with the model in view.
TEST(MenuScene, TheShopAsksForCashItNeverHas) {
    TestWorld w;
    w.store();
    OpenMenu(w);
    Tap(kCanvas + "Main/Buttons/Shop");
    w.RealSeconds(0.5);
    EXPECT_EQ(Entity::Find(kCanvas + "Shop/Worth")->GetComponent<Text>()->text, "EQUIPPED");
    Tap(kCanvas + "Shop/Next");
    EXPECT_TRUE(Shown(kCanvas + "Shop/Buy"));
    EXPECT_FALSE(Shown(kCanvas + "Shop/Select"));
    Tap(kCanvas + "Shop/Buy");
    w.RealSeconds(0.5);
    auto* m = Entity::Find("Menu")->GetComponent<MenuManger>();
    EXPECT_TRUE(m->StoreMenu->isOpen());
    // The model is hidden while the store panel is open and has to return once OK closes it.
    EXPECT_FALSE(Shown(kCanvas + "Shop/Model"));
    Tap(kCanvas + "Store/Buttons/OK");
    EXPECT_FALSE(m->StoreMenu->isOpen());
    EXPECT_TRUE(Shown(kCanvas + "Shop/Model"));
    // Models[1] is the second model; a key under its name would mean the refused purchase had been
    // recorded.
    EXPECT_FALSE(w.store().HasKey(m->Models[1]->name));
}

TEST(MenuScene, SoundAndQualityButtons) {
    TestWorld w;
    w.store();
    OpenMenu(w);
    Tap(kCanvas + "Main/Buttons/Settings");
    Tap(kCanvas + "Settings/Sound");
    w.Frame();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(w.store().GetInt("vol", -1), 0);
    EXPECT_EQ(Entity::Find(kCanvas + "Settings/Sound/Label")->GetComponent<Text>()->text, "SOUND ON");
    Tap(kCanvas + "Settings/Quality/Low");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // The quality level is static state, so it is put back for the tests that follow.
    QualitySettings::Reset();
}

TEST(MenuScene, EveryScreenFitsFromFourThirdsToTwentyOneNinths) {
    if (!FontFace::Default(0).loaded()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Size {
        int width, height;
    };
    for (Size s : {Size{1024, 768}, Size{1280, 720}, Size{2560, 1080}, Size{3840, 2160}}) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        TestWorld w;
        w.store();
        // The size is set before the scene loads, so the layout is built for it.
        Screen::SetSize(s.width, s.height);
        OpenMenu(w);
        // The longest words the screens can show.
        Tap(kCanvas + "Main/Buttons/Settings");
        Tap(kCanvas + "Settings/Sound");
        w.Frame();
        // Closed screens are measured too. The check moves each panel to its open position, and
        // the next size starts from a fresh world.
        for (const char* screen : {"Main", "Missions", "Shop", "Settings", "Store", "Loading", "MenuLoading"})
            ExpectFitsTheScreen(*Entity::Find(kCanvas + screen), static_cast<float>(s.width), static_cast<float>(s.height));
        Screen::Reset();
    }
}

}  // namespace
}  // namespace sky::test
