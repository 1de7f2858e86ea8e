/*
 * Casts rays and overlap volumes into small scenes and checks what they report and where. Most
 * tests start from a Lane: a trigger box whose near face is at x = 4.5 and, behind it, a solid one
 * whose near face is at 9.5, so the distance tells which was hit. No test here steps the world, so
 * results come from poses as the test left them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestKit.hpp"

using namespace sky;
using namespace sky::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
struct Lane {
    explicit Lane(TestWorld& w) {
        Entity* t = w.Create("Gate");
        t->transform().SetPosition({5, 0, 0});
        gate = AddBox(t, {1, 4, 4}, true);
        Entity* s = w.Create("Wall");
        s->transform().SetPosition({10, 0, 0});
        wall = AddBox(s, {1, 4, 4});
    }
    BoxCollider* gate;
    BoxCollider* wall;
};
}  // namespace

TEST(Physics, RaycastSkipsTriggersUnlessAsked) {
    TestWorld w;
    Lane lane(w);
    RaycastHit hit;
    // The direction has length 2, yet the distance is expected in world units: 10 - 0.5 = 9.5, not
    // 4.75 direction lengths.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, 100, hit));
    EXPECT_EQ(hit.collider, lane.wall);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, true));
    EXPECT_EQ(hit.collider, lane.gate);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // A reach of 9 ends before the wall's face at 9.5, and the gate at 4.5 does not count because
    // triggers were not asked for.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 9));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
    // A zero direction gives a miss and a log message.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));
    EXPECT_TRUE(w.log().Contains("direction not zero"));
}

// Queries see the world as it stands, before any step ran.
TEST(Physics, QueriesSeeMovesAndNewCollidersAtOnce) {
    TestWorld w;
    Lane lane(w);
    lane.wall->transform().SetPosition({20, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    // Rays in a row read the poses once; a move between them still shows,
    // whether of the collider's own entity or of a parent.
    lane.wall->transform().SetLocalPosition({30, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    Entity* rail = w.Create("Rail");
    // The rail is still at the origin here, so the wall stays at x = 30 until the rail's move
    // carries it to 20.
    lane.wall->entity().SetParent(rail);
    rail->transform().SetPosition({-10, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    lane.wall->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100));
}

TEST(Physics, OverlapsFindWhatTouchesTheVolume) {
    TestWorld w;
    Lane lane(w);
    Entity* ball = w.Create("Ball");
    ball->transform().SetPosition({7.5f, 0, 0});
    auto* sphere = ball->AddComponent<SphereCollider>();
    AddBody(ball, 1, false);
    // The centre lies 2 units from both the gate's face at 5.5 and the wall's at 9.5, so radius
    // 2.1 touches them and 1.9 does not. ElementsAre also fixes the order of the results.
    EXPECT_THAT(Physics::OverlapSphere({7.5f, 0, 0}, 2.1f), ElementsAre(lane.wall, sphere));
    EXPECT_THAT(Physics::OverlapSphere({7.5f, 0, 0}, 2.1f, true), ElementsAre(lane.gate, lane.wall, sphere));
    EXPECT_THAT(Physics::OverlapSphere({7.5f, 0, 0}, 1.9f), ElementsAre(sphere));
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 0}, 1), IsEmpty());
    EXPECT_THAT(Physics::OverlapBox({7.5f, 0, 0}, {0.2f, 3, 3}), ElementsAre(sphere));
    // Turned a quarter about z, the long side points along y and stays clear of the wall.
    EXPECT_THAT(Physics::OverlapBox({7.5f, 0, 0}, {3, 0.2f, 0.2f}, Quaternion::Euler(0, 0, 90)), ElementsAre(sphere));
}

// Short rays onto a large box (a runway under a wheel) land on its face, not
// short of it: a wheel's spring would turn any error into bouncing.
TEST(Physics, ShortRaysLandExactlyOnLargeBoxes) {
    TestWorld w;
    Floor(w, 100);
    for (float x = -90; x < 90; x += 13.7f)
        for (float height : {0.2f, 0.65f, 3.0f}) {
            RaycastHit hit;
            // The ray may run 1 unit past the top face.
            ASSERT_TRUE(Physics::Raycast({x, height, x * 0.5f}, Vector3::down(), 1 + height, hit));
            EXPECT_NEAR(hit.point.y, 0, 1e-4f) << x << " " << height;
            EXPECT_NEAR(hit.distance, height, 1e-4f);
        }
}
