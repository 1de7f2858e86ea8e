/*
 * Checks position, rotation and scale through parent chains, using poses whose results can be
 * worked out by hand. Values are set on one transform and read back through another space or from
 * a child, with a small tolerance because rotations go through floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include "tests/support/VectorAsserts.hpp"

#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;


TEST(Transform_Hierarchy, WorldValuesFollowTheParentChain) {
    TestWorld world;
    Entity* plane = world.Create("plane");
    Entity* wing = world.Create("wing", plane);
    plane->transform().SetPosition({10, 0, 0});
    plane->transform().SetEulerAngles({0, 90, 0});
    wing->transform().SetLocalPosition({0, 0, 2});  // two ahead of the plane
    // A yaw of 90 degrees turns local +z into world +x, so {0, 0, 2} becomes {2, 0, 0}, and adding
    // the plane's x of 10 gives 12.
    ExpectNear(wing->transform().position(), {12, 0, 0});
    ExpectNear(wing->transform().forward(), {1, 0, 0});
    ExpectNear(plane->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(plane->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(plane->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 2});

    // Re-parenting keeps the world pose unless told otherwise.
    wing->SetParent(nullptr);
    ExpectNear(wing->transform().position(), {12, 0, 0});
    // Passing false keeps the local numbers instead of the world pose: {12, 0, 0} is now read
    // relative to the turned plane.
    wing->SetParent(plane, false);
    ExpectNear(wing->transform().localPosition(), {12, 0, 0});
}

TEST(Transform_Rotate, SelfAndWorldSpaces) {
    TestWorld world;
    Transform& t = world.Create("t")->transform();
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({-30, 0, 0});  // nose up about its own wing axis
    // Angles read back in the 0 to 360 range, so a pitch of -30 appears as 330.
    ExpectNear(t.eulerAngles(), {330, 90, 0}, 1e-2f);
    // The exact value is sin 30° = 0.5.
    EXPECT_GT(t.forward().y, 0.4f);
    t.SetRotation(Quaternion::identity());
    t.Rotate({0, 1, 0}, 90, Space::World);
    ExpectNear(t.forward(), {1, 0, 0});
}

TEST(Transform_LookAt, PointsForwardAtTheTargetWithTheUpVector) {
    TestWorld world;
    Transform& cam = world.Create("cam")->transform();
    cam.SetPosition({0, 5, -10});
    cam.LookAt(Vector3{0, 5, 0});
    ExpectNear(cam.forward(), {0, 0, 1});
    cam.LookAt(Vector3{10, 5, -10});
    ExpectNear(cam.forward(), {1, 0, 0});
    ExpectNear(cam.up(), {0, 1, 0});
}

TEST(Transform_Scale, TransformPointAppliesScale) {
    TestWorld world;
    Entity* p = world.Create("p");
    Entity* c = world.Create("c", p);
    p->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({1, 0, 0});
    // The parent's scale of 2 stretches the child's offset from 1 to 2.
    ExpectNear(c->transform().position(), {2, 0, 0});
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
}
