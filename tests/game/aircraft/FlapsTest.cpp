/*
 * Swings a flap by setting the speed of the body it watches, and checks that the swing runs at 300
 * and pauses just below. Each later angle depends on the time already swung, so the order of the
 * steps matters.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.hpp"
#include "engine/anim/Tween.hpp"
#include "game/aircraft/Flaps.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

// An unsigned angle from rest: +20° and -20° both read 20, so telling the sides apart takes a look
// at the Euler angle.
float Swing(const Entity* flap) { return Quaternion::Angle(Quaternion::identity(), flap->transform().localRotation()); }

TEST(Flaps_Swing, HoldsMidSwingBelowThreeHundredAndResumesFromThere) {
    TestWorld world;
    Entity* body = Entity::Create("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    // Gravity would add falling speed. One second at 9.81 turns 299.9 into a magnitude of about
    // 300.06, over the threshold.
    rb->useGravity = false;
    Entity* flap = Entity::Create("Flap");
    auto* f = flap->AddComponent<Flaps>();
    f->rigBody = rb;
    f->maxValue = {20, 0, 0};
    f->minValue = {-20, 0, 0};
    world.Frame();
    rb->SetVelocity({0, 0, 300});
    world.GameSeconds(1);
    const float mid = Swing(flap);
    EXPECT_NEAR(mid, 10, 1) << "half way to maxValue after 1 s of the 2 s step";

    rb->SetVelocity({0, 0, 299.9f});
    world.GameSeconds(1);
    EXPECT_FLOAT_EQ(Swing(flap), mid) << "paused at 299.9";
    EXPECT_FALSE(f->loopSequence->isPlaying());

    rb->SetVelocity({0, 0, 300});
    world.Frame();
    EXPECT_NEAR(Swing(flap), mid, 0.5f) << "resumes from where it stood";
    world.GameSeconds(0.5);
    EXPECT_NEAR(Swing(flap), 15, 1);
    world.GameSeconds(0.5);
    EXPECT_NEAR(Swing(flap), 20, 0.5f);
    world.GameSeconds(2);
    EXPECT_NEAR(Swing(flap), 20, 0.5f) << "then to minValue: 20° the other way";
    // An x of -20° reads as 340 here.
    EXPECT_GT(flap->transform().localEulerAngles().x, 300) << "on the negative side";
}

}  // namespace
