/*
 * Checks a camera that glides between two anchors: the share of the gap it closes each frame, and
 * the easing of the speed that sets this share. lerpSpeed is the wanted value and currentLerpSpeed
 * the one in use, which moves toward it a little each frame. MakeShot places the anchors apart in
 * position and heading and leaves the tests to drive the frames.
 */
#include "game/camera/CameraScript.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

struct Shot {
    CameraScript* cam;
    Transform* one;
    Transform* two;
};

Shot MakeShot(TestWorld& world, float lerpSpeed) {
    Transform* one = &world.Create("Anchor1")->transform();
    one->SetPosition({0, 0, 10});
    Transform* two = &world.Create("Anchor2")->transform();
    two->SetPosition({10, 0, 0});
    two->SetRotation(Quaternion::Euler(0, 90, 0));
    world.engine().BeginBatch();
    CameraScript* cam = world.Create("Camera")->AddComponent<CameraScript>();
    cam->camTransform1 = one;
    cam->camTransform2 = two;
    cam->targetTransform = two;  // the level start points it at the first anchor all the same
    cam->lerpSpeed = lerpSpeed;
    world.engine().EndBatch();
    return {cam, one, two};
}

TEST(CameraScriptTest, CameraScript_GlidesAShareOfTheWayEachFrame) {
    TestWorld world;
    Shot s = MakeShot(world, 1.0f);
    // Equal to the wanted speed, so no easing alters the 12 % share during this test.
    s.cam->currentLerpSpeed = 1.0f;
    world.Frame();
    EXPECT_EQ(s.cam->targetTransform, s.one);
    // 0.02 × 6 × 1 = 12 % of the way each frame, whatever the frame's length.
    EXPECT_NEAR(s.cam->transform().position().z, 1.2f, 1e-4f);
    world.Frame(0.1);
    EXPECT_NEAR(s.cam->transform().position().z, 1.2f + 8.8f * 0.12f, 1e-4f);

    s.cam->ChangeToTransform2();
    for (int i = 0; i < 200; ++i) world.Frame();
    EXPECT_NEAR(s.cam->transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(s.cam->transform().position().z, 0.0f, 1e-3f);
    EXPECT_LT(Quaternion::Angle(s.cam->transform().rotation(), s.two->rotation()), 0.1f);
}

TEST(CameraScriptTest, CameraScript_GlideSpeedEasesTowardTheWantedOne) {
    TestWorld world;
    Shot s = MakeShot(world, 0.0f);
    s.cam->IncreaseLerpSpeed();
    EXPECT_EQ(s.cam->lerpSpeed, 3.0f);
    world.Frame();
    // From 0, one frame of 1/60 s closes 1/60 of the gap of 3, giving 0.05.
    EXPECT_NEAR(s.cam->currentLerpSpeed, 3.0f / 60.0f, 1e-4f);
    world.RealSeconds(1.0);
    EXPECT_GT(s.cam->currentLerpSpeed, 1.5f);
    EXPECT_LT(s.cam->currentLerpSpeed, 2.5f);
    // Within 0.1 of the wanted speed it snaps to it.
    int frames = 0;
    // Easing alone only comes nearer, so the exact comparison relies on the snap; the limit of
    // 1000 keeps a failure from looping forever.
    while (s.cam->currentLerpSpeed != 3.0f && frames < 1000) {
        world.Frame();
        ++frames;
    }
    EXPECT_EQ(s.cam->currentLerpSpeed, 3.0f);
    EXPECT_LT(frames, 300);

    s.cam->DecreaseLerpSpeed();
    EXPECT_EQ(s.cam->lerpSpeed, 1.0f);
    // One frame takes 2/60 off, leaving about 2.967.
    world.Frame();
    EXPECT_LT(s.cam->currentLerpSpeed, 3.0f);
    EXPECT_GT(s.cam->currentLerpSpeed, 2.9f);
}

}  // namespace
}  // namespace sky
