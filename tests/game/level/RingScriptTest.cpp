#include "game/level/RingScript.hpp"

#include <gtest/gtest.h>

#include "engine/gfx/MeshRenderer.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using RingTest = LevelTest;

Entity* Ring(TestWorld& w, Vector3 at) {
    w.engine().BeginBatch();
    Entity* e = w.Create("Ring");
    e->transform().SetPosition(at);
    AddBox(e, {6, 6, 1}, true);
    e->AddComponent<MeshRenderer>();
    e->AddComponent<AudioSource>();
    e->AddComponent<RingScript>()->ringSound = TestClip("ring");
    w.engine().EndBatch();
    return e;
}

// Two rings side by side, passed in the same step by a plane whose hull
// box ("Body") spans both, and the counter stops at 0.
TEST_F(RingTest, RingScript_CountsDownOncePerRingAndNeverBelowZero) {
    struct Case {
        int before, after;
    };
    for (const Case c : {Case{3, 1}, Case{2, 0}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "rings " << c.before);
        TestWorld w;
        GameplayControl::rings = c.before;
        Entity* left = Ring(w, {-5, 0, 10});
        Entity* right = Ring(w, {5, 0, 10});
        Handle<Entity> leftAlive(left), rightAlive(right);
        TestPlane plane(w, {0, 0, 0}, {0, 0, 20}, false, "Body");
        plane.box->size = {16, 1, 2};
        // A second hull box on the same body must not count a ring twice.
        Entity* wing = w.Create("Wing", plane.entity);
        wing->tag = "Body";
        AddBox(wing, {16, 1, 2}, false);
        Steps(w, 0.5);
        EXPECT_EQ(GameplayControl::rings, c.after);
        EXPECT_EQ(left->GetComponent<RingScript>(), nullptr);
        EXPECT_EQ(left->GetComponent<MeshRenderer>(), nullptr);
        EXPECT_EQ(left->GetComponent<AudioSource>()->oneShotCount(), 1);
        w.GameSeconds(1.4);
        EXPECT_TRUE(leftAlive.alive());
        w.GameSeconds(0.7);  // 2 s after the pass
        EXPECT_FALSE(leftAlive.alive());
        EXPECT_FALSE(rightAlive.alive());
    }
}

TEST_F(RingTest, RingScript_IgnoresCollidersThatAreNotTheBody) {
    TestWorld w;
    GameplayControl::rings = 2;
    Entity* ring = Ring(w, {0, 0, 10});
    TestPlane plane(w, {0, 0, 0}, {0, 0, 20}, false, "Player");
    Steps(w, 1);
    EXPECT_EQ(GameplayControl::rings, 2);
    EXPECT_NE(ring->GetComponent<RingScript>(), nullptr);
    EXPECT_NE(ring->GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace sky::test
