/*
 * Checks how a level is set up from the store and the scene's own fields: which level and plane
 * are shown, where the plane and camera start, what the camera is handed, and when the story panel
 * gives way to the tower. Values are stored first, and the LevelScene callback then fills in the
 * references before they wake, so the choices are already in place when they are read. The later
 * tests call the handed-over callback, step time through the opening sequence and press the
 * purchase handlers.
 */
#include "game/level/GamePlayReferences.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/tutorial/BookReadingScript.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using BootstrapTest = LevelTest;

TEST_F(BootstrapTest, GamePlayReferences_PlaysTheStoredOrTheEditorSetLevelWithTheStoredPlane) {
    struct Case {
        const char* name;
        std::optional<int> mode, current, player;
        int editorLevel;
        int level, plane;
    };
    // An editor level other than 0 beats the stored one, so 4 wins over 2. Mode 3 ignores its
    // stored 5 and plays 1. Level 12 has a start point, but only ten level objects exist, so none
    // of them is shown.
    const Case cases[] = {
        {"fresh store", std::nullopt, std::nullopt, std::nullopt, 0, 1, 1},
        {"stored level and plane", 2, 7, 2, 0, 7, 2},
        {"free flight is always level 1", 3, 5, 1, 0, 1, 1},
        {"editor-set level", 1, 2, 1, 4, 4, 1},
        {"beyond ten: a start point but no content", 1, 12, 1, 0, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        if (c.mode) w.store().SetInt("Mode", *c.mode);
        // The key is built from the mode, so a case that gives a current level must give a mode as
        // well.
        if (c.current) w.store().SetInt("CurrentLevel" + std::to_string(*c.mode), *c.current);
        if (c.player) w.store().SetInt("Player", *c.player);
        SmoothCameraFollow* camera = nullptr;
        BookReadingScript* book = nullptr;
        // This runs before the references wake; a level, text, camera or book set after the scene
        // is built would come too late to be used.
        LevelScene scene(w, Tasks(0), [&](LevelScene& s) {
            s.refs->selectedLevel = c.editorLevel;
            s.refs->taskText = "Fly to the island.";
            camera = w.Create("MainCamera")->AddComponent<SmoothCameraFollow>();
            s.refs->smoothCameraFollow = camera;
            Entity* bookEntity = w.Create("Book", s.refs->storyPanel);
            bookEntity->AddComponent<Text>();
            book = bookEntity->AddComponent<BookReadingScript>();
            s.refs->bookReadingScript = book;
        });
        GamePlayReferences* refs = scene.refs;
        EXPECT_EQ(GamePlayReferences::Instance, refs);
        EXPECT_EQ(refs->selectedLevel, c.level);
        EXPECT_EQ(refs->selectedPlayer, c.plane);
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(Shown(refs->levels[i - 1]), i == c.level) << "level " << i;
        for (int p = 1; p <= 2; ++p) EXPECT_EQ(Shown(refs->players[p - 1]), p == c.plane) << "plane " << p;
        Transform& plane = refs->players[c.plane - 1]->transform();
        Transform* start = refs->startPos[c.level - 1];
        EXPECT_EQ(plane.position(), start->position());
        EXPECT_NEAR(Quaternion::Angle(plane.rotation(), start->rotation()), 0, 0.01f);
        EXPECT_EQ(camera->target.get(), &plane);
        EXPECT_EQ(camera->transform().position(), start->position());
        EXPECT_EQ(book->Story, "Fly to the island.");
        // An index far outside the list still yields the start point of the selected level.
        EXPECT_EQ(refs->SetPosition(99), start->position());
        if (c.editorLevel != 0) {
            // Only the editor case gets here; it stored 2 and plays 4, so an overwritten choice
            // would read 4.
            EXPECT_EQ(w.store().GetInt("CurrentLevel1"), 2);  // the stored choice is left alone
        }
    }
}

// The camera's building-crash hand-over shows the level's fade and ends the
// level's current task through what the references hand it on waking.
TEST_F(BootstrapTest, GamePlayReferences_HandsTheCameraTheFadeAndTheTaskEnd) {
    TestWorld w;
    SmoothCameraFollow* camera = nullptr;
    Entity* fade = nullptr;
    LevelScene scene(w, Tasks(2), [&](LevelScene& s) {
        camera = w.Create("MainCamera")->AddComponent<SmoothCameraFollow>();
        s.refs->smoothCameraFollow = camera;
        fade = w.Create("Fade");
        // The fade starts hidden, and the references must pass on this very object, not a copy or
        // a lookup by name.
        fade->SetActive(false);
        s.refs->fadeImage = fade;
    });
    EXPECT_EQ(camera->fadeImage, fade);
    // The callback is empty until the references fill it in, and calling an empty one would throw,
    // so the test stops here if it is missing.
    ASSERT_TRUE(camera->viewpointDone);
    ASSERT_TRUE(Shown(scene.tasks[0]));
    camera->viewpointDone();
    EXPECT_FALSE(Shown(scene.tasks[0]));
    EXPECT_TRUE(scene.manager->levelCompleted);
    // With the level script gone the call does nothing.
    Level::instance = nullptr;
    // The callback has to look the level up at the moment of the call; one that kept the old
    // pointer would go on to end another task.
    camera->viewpointDone();
}

// The story panel: OK after 3 s, then 7 s later the menu music goes, the
// panel closes and the tower starts its list, even if the player closed the
// panel early; slower time stretches it all.
TEST_F(BootstrapTest, GamePlayReferences_StoryPanelThenTowerTenGameSecondsIn) {
    // Running at full and half speed tells game time from real time: a sequence timed in real
    // seconds would pass the first round and fail the second.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        TestWorld w;
        w.store();
        Entity* menuMusic = w.Create("MenuMusic");
        menuMusic->tag = "BGMLoop";
        menuMusic->AddComponent<AudioSource>();
        // The music object is destroyed during the test, so a handle is kept that can be asked
        // whether it is still alive; a raw pointer would dangle.
        Handle<BGMLoop> bgm(menuMusic->AddComponent<BGMLoop>());
        LevelScene scene(w, Tasks(0, {}, false, true), [](LevelScene& s) {
            s.tower->instText = {{"Cleared for take-off", 0, 4}};
        });
        Time::timeScale = scale;
        // Real seconds per game second: at scale 0.5 this is 2, so 2.9 game seconds take 5.8 real
        // ones.
        const double real = 1 / scale;
        EXPECT_TRUE(Shown(scene.refs->storyPanel));
        EXPECT_FALSE(Shown(scene.refs->okButton));
        w.RealSeconds(2.9 * real);
        EXPECT_FALSE(Shown(scene.refs->okButton));
        w.RealSeconds(0.2 * real);
        EXPECT_TRUE(Shown(scene.refs->okButton));
        scene.refs->storyPanel->SetActive(false);  // the player pressed OK
        // The steps add up to 2.9 + 0.2 + 6.7 = 9.8 game seconds here and 10.1 after the next one,
        // on either side of the hand-over at 10.
        w.RealSeconds(6.7 * real);
        EXPECT_TRUE(bgm.alive());
        EXPECT_EQ(scene.towerText()->text, "");
        w.RealSeconds(0.3 * real);
        EXPECT_FALSE(bgm.alive());
        EXPECT_FALSE(Shown(scene.refs->storyPanel));
        EXPECT_EQ(scene.towerText()->text, "Cleared for take-off");
    }
}

TEST_F(BootstrapTest, GamePlayReferences_RemoveAdvertsHandlers) {
    TestWorld w;
    LevelScene scene(w, Tasks(0));
    // An unknown product number only logs "Default". The key must stay absent, not become 0, and
    // the check for earlier purchases must not create it either.
    scene.refs->InappPurchase(3);
    EXPECT_TRUE(w.log().Contains("Default"));
    EXPECT_FALSE(w.store().HasKey("Ads"));
    scene.refs->CheckInApps();
    EXPECT_FALSE(w.store().HasKey("Ads"));
    // Product 1 writes "Ads" = 1, and product 2 afterwards leaves that value in place.
    scene.refs->InappPurchase(1);
    EXPECT_EQ(w.store().GetInt("Ads"), 1);
    scene.refs->InappPurchase(2);
    EXPECT_EQ(w.store().GetInt("Ads"), 1);
}

}  // namespace
}  // namespace sky::test
