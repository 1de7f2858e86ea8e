/*
 * Checks the mode selection screen: what choosing a mode stores, opens and reports, and where the
 * two ways back lead. ModeScreen builds the screen either directly in a world, running its first
 * frame, or inside a scene builder, where the scene load starts it. The name of the calling scene
 * is static, so it must be set before the screen starts.
 */
#include "game/menu/ModeSelection.hpp"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <memory>

#include "engine/core/Scene.hpp"
#include "game/startup/LoadScreen.hpp"
#include "tests/game/menu/ShopTestKit.hpp"

namespace sky::test {
namespace {

using ::testing::Contains;

// The screen under test with the parts its buttons act on. The loading screens begin hidden, so a
// visible one must have been opened by the test's action.
struct ModeScreen {
    ModeSelection* modes = nullptr;
    Entity* levels = nullptr;
    Entity* freeFlight = nullptr;
    LoadScreen* back = nullptr;
    AudioSource* click = nullptr;

    // `start`: run the frame that starts it (not inside a scene's builder).
    explicit ModeScreen(TestWorld& w, bool start = true) {
        Entity* root = w.Create("ModeSelection");
        levels = Hidden(w, "LevelsLoading", root);
        freeFlight = Hidden(w, "FreeModeLoading", root);
        back = Hidden(w, "BackLoading", root)->AddComponent<LoadScreen>();
        click = Sound(w, "Click", root);
        modes = root->AddComponent<ModeSelection>();
        modes->levelsloadingScreen = levels;
        modes->freeModeloadingScreen = freeFlight;
        modes->backLoading = back;
        modes->normalButtonSound = click;
        if (start) w.Frame();
    }
};

TEST(ModeSelectionTest, ModeSelection_EachModeIsStoredOpensItsLoadingScreenAndIsReported) {
    struct Case {
        int mode;
        bool toLevels;
        const char* event;
    };
    // Only mode 3 leads to free flight. Mode 7 has no name of its own and shows the fallback: it
    // opens the levels and is reported by its number.
    const Case cases[] = {{1, true, "ModeSelected_Flight_Sim"},
                          {2, true, "ModeSelected_Crash_Sim"},
                          {3, false, "ModeSelected_Free_Mode"},
                          {7, true, "ModeSelected_7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        TestWorld w;
        // The reporter has to be up before a mode is chosen, so that the event is delivered by the
        // time it is read back.
        StartAnalytics(w);
        ModeScreen s(w);
        s.modes->ModeSelected(c.mode);
        EXPECT_EQ(w.store().GetInt("Mode", 0), c.mode);
        EXPECT_TRUE(s.click->isPlaying());
        EXPECT_EQ(Shown(s.levels), c.toLevels);
        EXPECT_EQ(Shown(s.freeFlight), !c.toLevels);
        EXPECT_THAT(CustomEvents(), Contains(c.event));
    }
}

TEST(ModeSelectionTest, ModeSelection_BackLoadingFollowsTheCallerButTheBackButtonGoesHome) {
    for (const char* caller : {"MainMenu", "PlaneSelection", ""}) {
        SCOPED_TRACE(caller);
        TestWorld w;
        w.store();
        // Set before the scenes load, because the screen copies it into its back loading screen
        // when it starts.
        ModeSelection::backScene = caller;
        // Filled by the scene's builder, which passes false for `start` because no frame may be
        // run from inside a scene load.
        std::unique_ptr<ModeScreen> screen;
        w.LoadScenes({{"Startup", [](Scene&) { Entity::Create("Startup"); }},
                      {"MainMenu", [](Scene&) { Entity::Create("MainMenu"); }},
                      {"ModeSelection", [&](Scene&) { screen = std::make_unique<ModeScreen>(w, false); }}},
                     2);
        w.Frame();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->back->sceneToLoad, caller);
        // Unlike the loading screen checked above, the button ignores the caller, so each case
        // must end in MainMenu.
        screen->modes->BackButton();
        w.Frame();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
        EXPECT_EQ(ModeSelection::backScene, caller) << "the way back is remembered for the run";
    }
}

}  // namespace
}  // namespace sky::test
