/*
 * Flies a body at a set speed for each table row and measures how far one physics step turns a
 * propeller bound to it. The ten-second mark splits the run: before it the rotation must not move,
 * after it the turn per step is 45° × speed × rotationSpeed. Every row builds a fresh world, so
 * the clock starts again from zero.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.hpp"
#include "game/aircraft/RotatePropeller.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

TEST(RotatePropeller_Spin, TurnsFortyFiveDegreesPerUnitOfSpeedEachStepAfterTenSeconds) {
    struct Case {
        float speed, rotationSpeed, degreesPerStep;
    } cases[] = {
        {0, 1, 0},       // a plane standing still keeps it still
        {10, 1, 90},     // 450° a step reads as a quarter turn
        {2, 0.5f, 45},
        {1, 3, 135},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Entity* body = Entity::Create("Body");
        auto* rb = body->AddComponent<Rigidbody>();
        // Gravity would change the body's speed during the ten-second wait and spoil the expected
        // angle.
        rb->useGravity = false;
        Entity* prop = Entity::Create("Propeller");
        // The 30° yaw sets the propeller's own forward axis apart from the world's z axis, so
        // turning about the wrong one shows.
        prop->transform().SetEulerAngles({0, 30, 0});
        auto* rp = prop->AddComponent<RotatePropeller>();
        rp->rigidBody = rb;
        rp->rotationSpeed = c.rotationSpeed;
        world.FixedSteps(1);
        rb->SetVelocity({0, 0, c.speed});
        world.GameSeconds(9.9);
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " × " << c.rotationSpeed);
        EXPECT_FALSE(rp->isStarted);
        EXPECT_LT(Quaternion::Angle(prop->transform().rotation(), Quaternion::Euler(0, 30, 0)), 1e-3f)
            << "still for the first 10 s";
        world.GameSeconds(0.2);
        ASSERT_TRUE(rp->isStarted);
        const Quaternion before = prop->transform().rotation();
        const Vector3 axis = prop->transform().forward();
        world.FixedSteps(1);
        EXPECT_NEAR(Quaternion::Angle(before, prop->transform().rotation()), c.degreesPerStep, 0.05f);
        EXPECT_LT(Vector3::Distance(axis, prop->transform().forward()), 1e-4f) << "about its own forward axis";
    }
}

}  // namespace
