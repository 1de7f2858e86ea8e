/*
 * Checks how a world position becomes a dot on the radar, first through the bare RadarPoint
 * calculation and then through a radar built in a scene. The plane and the objective are
 * class-wide pointers that the radar reads as frames run, so the scene tests set them, run a frame
 * and only then look at the dot. They also cover what happens when either pointer is cleared, its
 * entity is destroyed, or it was set before the radar existed.
 */
#include "services/RadarMap.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

void ExpectNear2(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3f) << "y";
}

// The scale is radius over range, here 100 / 200 = 0.5, so 100 units ahead lands 50 up. Past the
// range the length is cut to the radius and the direction kept: (600, 800) is 1000 long and would
// scale to 500, so it becomes (0.6, 0.8) times 100, which is (60, 80).
TEST(RadarMapTest, RadarMap_PlacesAWorldOffsetHeadingUpAndWaitsOnTheRimWhenFar) {
    struct Case {
        float dx, dz, heading;
        Vector2 expected;
    };
    // range 200 onto a radius of 100
    const Case cases[] = {
        {0, 100, 0, {0, 50}},      // ahead
        {100, 0, 0, {50, 0}},      // to the right
        {0, -40, 0, {0, -20}},     // behind
        {0, 100, 90, {-50, 0}},    // the plane turned right: what was ahead is now on its left
        {100, 0, 90, {0, 50}},     // and what was on its right is ahead
        {0, 100, -90, {50, 0}},
        {0, 100, 180, {0, -50}},
        {0, 1000, 0, {0, 100}},    // far ahead: on the rim
        {600, 800, 0, {60, 80}},   // far: direction kept, length the radius
        {0, 0, 37, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dz << " heading " << c.heading);
        Vector2 p = RadarMap::RadarPoint(c.dx, c.dz, c.heading, 200, 100);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }
}

struct RadarScene {
    // Builds the radar under a canvas with round numbers, so the scene tests share the 0.5 scale
    // of the table above. The plane and checkpoint are only created here; each test decides what
    // the radar is pointed at.
    explicit RadarScene(TestWorld& w) {
        Entity* canvas = w.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        Entity* e = w.Create("MiniMap", canvas);
        e->AddComponent<RectTransform>()->sizeDelta = {220, 220};
        radar = e->AddComponent<RadarMap>();
        radar->range = 200;
        radar->dotSize = 20;  // radius for the dot's centre: 110 - 10 = 100
        plane = w.Create("Plane");
        goal = w.Create("Checkpoint");
    }
    RadarMap* radar = nullptr;
    Entity* plane = nullptr;
    Entity* goal = nullptr;
};

TEST(RadarMapTest, RadarMap_TheObjectiveMarkerFollowsWhatItIsPointedAtUntilRemoved) {
    TestWorld w;
    RadarScene s(w);
    RadarMap::SetTarget(&s.plane->transform());
    w.Frame();
    EXPECT_FALSE(s.radar->objectiveDotVisible()) << "no objective yet";
    ASSERT_NE(Entity::Find("Canvas/MiniMap/Player"), nullptr);
    EXPECT_TRUE(Entity::Find("Canvas/MiniMap/Player")->activeInHierarchy());

    // The offset from plane to checkpoint is (0, 100) on the ground plane, which scales to (0,
    // 50). The plane's height of 50 plays no part.
    s.plane->transform().SetPosition({100, 50, 100});
    s.goal->transform().SetPosition({100, 0, 200});
    RadarMap::SetObjective(&s.goal->transform());
    w.Frame();
    ASSERT_TRUE(s.radar->objectiveDotVisible());
    ExpectNear2(s.radar->objectiveDotPosition(), Vector2(0, 50));

    // The plane turns right a quarter: the checkpoint ahead moves to the radar's left.
    s.plane->transform().SetEulerAngles({0, 90, 0});
    w.Frame();
    ExpectNear2(s.radar->objectiveDotPosition(), Vector2(-50, 0));

    // Pointed at the next one, far away on the right.
    Entity* next = w.Create("Next");
    // The plane faces +x after its turn, so -z is on its right. The offset of 5100 that way would
    // scale to 2550 and is held at the rim, 100.
    next->transform().SetPosition({100, 0, -5000});
    RadarMap::SetObjective(&next->transform());
    w.Frame();
    ExpectNear2(s.radar->objectiveDotPosition(), Vector2(100, 0));

    // Only the objective is dropped; the plane stays the radar's target.
    RadarMap::RemoveTargetMarker();
    w.Frame();
    EXPECT_FALSE(s.radar->objectiveDotVisible());
    EXPECT_EQ(RadarMap::objective(), nullptr);
}

TEST(RadarMapTest, RadarMap_ADestroyedObjectiveOrTargetHidesTheirDots) {
    TestWorld w;
    RadarScene s(w);
    RadarMap::SetTarget(&s.plane->transform());
    RadarMap::SetObjective(&s.goal->transform());
    w.Frame();
    ASSERT_TRUE(s.radar->objectiveDotVisible());
    Destroy(s.goal);
    // Nobody clears the pointer here: once the entity is destroyed, objective() itself has to read
    // as null.
    w.Frames(2);
    EXPECT_FALSE(s.radar->objectiveDotVisible());
    EXPECT_EQ(RadarMap::objective(), nullptr);

    // A live objective is set again first, so the hidden dot below can only be due to the lost
    // plane.
    RadarMap::SetObjective(&w.Create("Another")->transform());
    Destroy(s.plane);
    w.Frames(2);
    EXPECT_FALSE(s.radar->objectiveDotVisible()) << "no centre, nothing to place against";
    EXPECT_FALSE(Entity::Find("Canvas/MiniMap/Player")->activeSelf());
    EXPECT_EQ(RadarMap::target(), nullptr);
}

TEST(RadarMapTest, RadarMap_TheMarkerIsClassWideSoARadarBuiltLaterShowsIt) {
    TestWorld w;
    Entity* plane = w.Create("Plane");
    Entity* goal = w.Create("Goal");
    goal->transform().SetPosition({50, 0, 0});
    RadarMap::SetTarget(&plane->transform());
    RadarMap::SetObjective(&goal->transform());  // set before the HUD exists
    RadarScene s(w);
    w.Frame();
    ASSERT_TRUE(s.radar->objectiveDotVisible());
    // The goal is 50 to the right at heading 0, so the dot sits at 50 * 0.5 = 25.
    ExpectNear2(s.radar->objectiveDotPosition(), Vector2(25, 0));
    // The pointers belong to the class and not to this radar, so they are cleared while the
    // entities still exist.
    RadarMap::SetObjective(nullptr);
    RadarMap::SetTarget(nullptr);
}

}  // namespace
}  // namespace sky::test
