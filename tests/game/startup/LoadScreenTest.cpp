/*
 * Checks the scene changes at startup and between menu and levels, made by two kinds of loading
 * screen, a splash and a delayed loader. The loading screens share a rig that lists four small
 * scenes, opens the one holding the screen and runs a frame. Tests then read the screen's state or
 * advance game time and watch the bar and the active scene. The splash and the delayed loader get
 * short scene lists of their own.
 */
#include "game/startup/LoadScreen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Image.hpp"
#include "game/startup/LoadingScene.hpp"
#include "game/startup/LoadingScreen.hpp"
#include "game/startup/SplashScene.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// Looks at the whole hierarchy, so a panel under an inactive parent counts as hidden, and so does
// a null pointer.
bool Shown(const Entity* e) { return e && e->activeInHierarchy(); }

// A build like the game's, each scene only its root named after it; the scene
// named `screenScene` also holds the screen `add` makes.
struct Build {
    // These are filled by the scene's callback, not by the constructor directly, so they stay null
    // until LoadScenes has run it.
    LoadScreen* screen = nullptr;
    Entity* loading = nullptr;
    Entity* loadingAd = nullptr;
    Image* bar = nullptr;

    Build(TestWorld& w, const std::string& screenScene, const std::function<LoadScreen*(Entity&)>& add) {
        w.store();
        std::vector<SceneEntry> list;
        int first = 0;
        for (const char* name : {"Startup", "MainMenu", "Level3", "Gameplay"}) {
            const std::string n = name;
            // The size is read before the scene is added, so it is that scene's own index. A name
            // that is not in the list leaves 0, which opens Startup.
            if (n == screenScene) first = static_cast<int>(list.size());
            // The callback keeps `this`, so the Build must stay where it is for as long as the
            // world may load the scene. The rest is copied, because the loop's name and the
            // constructor's arguments are gone later.
            list.push_back({n, [this, n, screenScene, add](Scene&) {
                                Entity* root = Entity::Create(n);
                                if (n != screenScene || !add) return;
                                loading = Entity::Create("Loading", root);
                                loadingAd = Entity::Create("LoadingAd", root);
                                bar = Entity::Create("Bar", root)->AddComponent<Image>();
                                screen = add(*root);
                                screen->loading = loading;
                                screen->loadingAd = loadingAd;
                                screen->loadingBar = bar;
                            }});
        }
        w.LoadScenes(list, first);
        w.Frame();  // the screen starts
    }
};

// Returns a recipe, not a component: it runs inside the scene callback, once the root exists. It
// captures by value because its parameters end with this call.
template <class T>
std::function<LoadScreen*(Entity&)> Screen(std::string to, bool showAd = false, bool nextLevel = false) {
    return [to, showAd, nextLevel](Entity& root) {
        auto* s = root.AddComponent<T>();
        s->sceneToLoad = to;
        s->showAd = showAd;
        s->leadsToNextLevel = nextLevel;
        return s;
    };
}

TEST(LoadScreenTest, LoadScreen_LocationsNameWhereThePlayerGoes) {
    struct Case {
        bool loadingScreen;
        const char* from;
        const char* to;
        bool nextLevel;
        const char* location;
    };
    // LoadScreen joins the two scene names, while LoadingScreen picks fixed words by destination.
    // Equal names give "Restarted" in both unless nextLevel is set: Gameplay to Gameplay then
    // falls through to the usual wording of each screen.
    const Case cases[] = {
        {false, "Level3", "Level3", false, "Restarted"},
        {true, "Gameplay", "Gameplay", false, "Restarted"},
        {false, "Level3", "MainMenu", false, "_From_Level3_To_MainMenu"},
        {false, "Gameplay", "Level3", false, "_From_Gameplay_To_Level3"},
        {true, "Gameplay", "MainMenu", false, "BackToMainMenu"},
        {true, "MainMenu", "Gameplay", false, "GoingGamePlay"},
        // NEXT reloads the scene it leaves, and is no restart.
        {false, "Gameplay", "Gameplay", true, "_From_Gameplay_To_Gameplay"},
        {true, "Gameplay", "Gameplay", true, "GoingGamePlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.loadingScreen ? "LoadingScreen " : "LoadScreen ") << c.from << " -> "
                                          << c.to << (c.nextLevel ? " (next level)" : ""));
        TestWorld w;
        Build b(w, c.from,
                c.loadingScreen ? Screen<LoadingScreen>(c.to, false, c.nextLevel)
                                : Screen<LoadScreen>(c.to, false, c.nextLevel));
        // Ends the test if the scene's callback made no screen, since the next line would follow a
        // null pointer.
        ASSERT_NE(b.screen, nullptr);
        EXPECT_EQ(b.screen->GetLocation(), c.location);
    }
}

TEST(LoadScreenTest, LoadScreen_WaitsItsFullTimeThenHalfASecondBeforeTheSceneComesIn) {
    struct Case {
        bool loadingScreen;
        double activatesAfter;
    };
    // LoadScreen holds the scene back for the four seconds in which the bar fills and half a
    // second more; LoadingScreen lets it in at four.
    for (const Case c : {Case{false, 4.5}, Case{true, 4.0}}) {
        SCOPED_TRACE(c.loadingScreen ? "LoadingScreen" : "LoadScreen");
        TestWorld w;
        Time::timeScale = 0;  // the outcome panel froze the game
        Build b(w, "Gameplay", c.loadingScreen ? Screen<LoadingScreen>("MainMenu") : Screen<LoadScreen>("MainMenu"));
        // The screen itself has to undo the zero scale set before the Build, or a wait in game
        // time would not advance.
        EXPECT_FLOAT_EQ(Time::timeScale, 1);
        ASSERT_TRUE(b.screen->loadingOperation);
        w.GameSeconds(2);
        EXPECT_NEAR(b.bar->fillAmount(), 0.5f, 0.02f);
        // Stops 0.05 s short of the change: at 4.45 s for LoadScreen, where the bar is capped at
        // 1, and at 3.95 s for LoadingScreen, where it stands near 3.95 / 4 = 0.99.
        w.GameSeconds(c.activatesAfter - 2 - 0.05);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Gameplay") << "the load was quicker, the screen still waits";
        // Full at four seconds, where the wait ends.
        EXPECT_NEAR(b.bar->fillAmount(), std::min(1.0, (c.activatesAfter - 0.05) / 4), 0.02);
        // Moves to 0.05 s past the change; the extra frame leaves room for the new scene to come
        // in.
        w.GameSeconds(0.1);
        w.Frame();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    }
}

TEST(LoadScreenTest, LoadScreen_ShowsTheAdvertPanelOnlyWhenAnAdvertMayFollow) {
    struct Case {
        bool showAd, online, adsRemoved;
        bool adPanel;
    };
    const Case cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},  // offline
        {true, true, true, false},    // adverts removed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "showAd " << c.showAd << " online " << c.online << " removed "
                                          << c.adsRemoved);
        TestWorld w;
        if (c.adsRemoved) w.store().SetInt("Ads", 1);
        Device::SetReachable(c.online);
        Build b(w, "Level3", Screen<LoadScreen>("MainMenu", c.showAd));
        // Reachability is shared by all cases, so it is put back. The screen made its choice
        // during Build's frame, and the checks below still see that choice.
        Device::SetReachable(true);
        EXPECT_EQ(Shown(b.loadingAd), c.adPanel);
        EXPECT_EQ(Shown(b.loading), !c.adPanel);
        // The screen overwrites its own flag: asked for an advert while offline, it ends up false.
        EXPECT_EQ(b.screen->showAd, c.adPanel);
    }
}

TEST(LoadScreenTest, SplashScene_BringsInTheNextSceneOfTheBuildThreeSecondsAfterItIsAsked) {
    TestWorld w;
    SplashScene* splash = nullptr;
    w.LoadScenes({{"Startup", [&](Scene&) { splash = Entity::Create("Splash")->AddComponent<SplashScene>(); }},
                  {"MainMenu", [](Scene&) { Entity::Create("MainMenu"); }}});
    w.GameSeconds(5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup") << "nothing happens until LoadScene is called";
    splash->LoadScene();
    // The wait runs from the call, so the five seconds before it do not count. 2.9 s is just short
    // of three, and the next 0.2 s passes it.
    w.GameSeconds(2.9);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
    w.GameSeconds(0.2);
    w.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
}

TEST(LoadScreenTest, LoadingScene_LoadsItsBuildIndexSixSecondsAfterItStarts) {
    TestWorld w;
    // The index counts from zero in this list, so 2 is Gameplay and not MainMenu.
    w.LoadScenes({{"Startup",
                   [](Scene&) { Entity::Create("Loader")->AddComponent<LoadingScene>()->sceneToLoad = 2; }},
                  {"MainMenu", [](Scene&) { Entity::Create("MainMenu"); }},
                  {"Gameplay", [](Scene&) { Entity::Create("Gameplay"); }}});
    // 5.9 s is just short of the six, and 0.2 s more makes 6.1 s.
    w.GameSeconds(5.9);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
    w.GameSeconds(0.2);
    w.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Gameplay");
}

}  // namespace
}  // namespace sky::test
