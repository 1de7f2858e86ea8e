/*
 * Moves a plane's collider through a route of checkpoints and tests that one checkpoint is visible
 * at a time, that the count rises with each entry, and that the final target appears after the
 * last. With a tower present, what it says depends on the length of the route as well as on the
 * checkpoint's place in it. Text and landing sound are checked at different moments, since the
 * sound starts on entry and the text follows later.
 */
#include "game/level/CheckPointsManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/CheckPoint.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using RouteTest = LevelTest;

// These are compared character for character with the label, so they have to follow any change of
// the game's wording, punctuation and spelling included.
const std::string kGear = "ATC: \"Close Landing Gear And Follow Radar.\"";
const std::string kSpeed = "ATC: \"Lower Your Speed For Better Controll Over Airplane.\"";
const std::string kApproach = "ATC: \"Lower Your Speed, Reduce Altitude & Open landing Gears.\"";
const std::string kCleared = "ATC: \"Cessna 1234, Boston Tower, wind 240 at 10 knots, cleared to land runway 22.\"";

// A route of n checkpoints 100 units apart along z with its final target.
struct Route {
    Route(TestWorld& w, int n, bool tower)
        : scene(w, Tasks(0, {}, false, tower), [&](LevelScene&) {
              Entity* e = w.Create("Route");
              manager = e->AddComponent<CheckPointsManager>();
              for (int i = 0; i < n; ++i) {
                  Entity* cp = w.Create("CheckPoint" + std::to_string(i + 1), e);
                  cp->transform().SetPosition({0, 50, 100.0f * (i + 1)});
                  AddBox(cp, {10, 10, 2}, true);
                  cp->AddComponent<CheckPoint>();
                  manager->checkPoints.push_back(&cp->transform());
                  points.push_back(cp);
              }
              target = w.Create("Target");
              manager->Target = target;
          }) {}
    CheckPointsManager* manager = nullptr;
    // The test's own list of the checkpoints: the manager's list is empty once the route is done,
    // so visibility can't be checked through that one.
    std::vector<Entity*> points;
    Entity* target = nullptr;
    // Declared last because members are initialised in declaration order. The builder passed to
    // `scene` fills the members above; declared after it, their initialisers would wipe what it
    // stored.
    LevelScene scene;

    std::vector<bool> visible() const {
        std::vector<bool> v;
        for (Entity* p : points) v.push_back(Shown(p));
        return v;
    }
};

// The plane's box is moved into each checkpoint in turn; six seconds later
// whatever the tower said about it is on the label.
TEST_F(RouteTest, CheckPointsManager_TowerRulesOnRoutesOfThreeFourAndFive) {
    struct Case {
        int n;
        std::vector<std::string> said;  // after each checkpoint; "" = nothing
    };
    const Case cases[] = {
        {3, {kGear, kSpeed, kCleared}},
        {4, {kGear, kSpeed, "", kCleared}},
        {5, {kGear, kSpeed, kApproach, "", kCleared}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "route of " << c.n);
        TestWorld w;
        Route route(w, c.n, true);
        ASSERT_NE(ControlTower::Instance, nullptr);
        TestPlane plane(w, {0, 50, 0}, {0, 0, 0}, false);
        EXPECT_FALSE(Shown(route.target));
        // The tower's scripted list starts (and resets the tower) 10 s into the level.
        Steps(w, 10.5);
        for (int k = 0; k < c.n; ++k) {
            std::vector<bool> expected(c.n, false);
            expected[k] = true;
            EXPECT_EQ(route.visible(), expected) << "before checkpoint " << k + 1;
            // Without this the line from the previous checkpoint would still be on the label, and
            // an expected "" could not show that the tower kept silent.
            route.scene.towerText()->text.clear();
            plane.Teleport({0, 50, 100.0f * (k + 1)}, {0, 0, 0});
            Steps(w, 0.1);
            EXPECT_EQ(route.manager->count, k + 1);
            EXPECT_FALSE(Shown(route.points[k]));
            EXPECT_EQ(route.scene.sounds->clearForLanding->isPlaying(), k == c.n - 1) << "checkpoint " << k + 1;
            // z 0 lies clear of the route, whose first box is around z 100, so the plane waits
            // here without touching the next checkpoint.
            plane.Teleport({0, 50, 0}, {0, 0, 0});
            Steps(w, 6);
            EXPECT_EQ(route.scene.towerText()->text, c.said[k]) << "checkpoint " << k + 1;
        }
        EXPECT_TRUE(route.manager->checkPoints.empty());
        EXPECT_TRUE(Shown(route.target));
    }
}

// Only the "Player" colliders count, and without a tower the route still
// advances to its target in silence.
TEST_F(RouteTest, CheckPoint_CountsPlayerCollidersOnlyAndNeedsNoTower) {
    TestWorld w;
    Route route(w, 2, false);
    // This hull sits in the first checkpoint just as the plane below does, so the "Player" mark is
    // what makes the difference.
    TestPlane hull(w, {0, 50, 100}, {0, 0, 0}, false, "Body");
    Steps(w, 0.2);
    EXPECT_EQ(route.manager->count, 0);
    EXPECT_TRUE(Shown(route.points[0]));

    TestPlane plane(w, {0, 50, 100}, {0, 0, 0}, false);
    Steps(w, 0.1);
    EXPECT_EQ(route.manager->count, 1);
    EXPECT_TRUE(route.scene.sounds->CollectSound->isPlaying());
    EXPECT_TRUE(Shown(route.points[1]));
    plane.Teleport({0, 50, 200}, {0, 0, 0});
    Steps(w, 0.1);
    EXPECT_EQ(route.manager->count, 2);
    EXPECT_TRUE(Shown(route.target));
    // Even the last checkpoint starts no landing sound when there is no tower to give the
    // clearance.
    EXPECT_FALSE(route.scene.sounds->clearForLanding->isPlaying());
}

}  // namespace
}  // namespace sky::test
