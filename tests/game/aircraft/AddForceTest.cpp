/*
 * Checks a component that gives a rigid body one push when it starts, with a fixed or a randomised
 * force and torque. Debris builds a body with known mass and no gravity, and the tests read back
 * either the resulting velocity or the component's own force fields.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/aircraft/AddForce.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

struct Debris {
    Entity* e = Entity::Create("Debris");
    Rigidbody* rb = e->AddComponent<Rigidbody>();
    AddForce* af = nullptr;
    explicit Debris(Vector3 force, bool randomForce, Vector3 torque = {}, bool randomTorque = false) {
        // Kept inactive until the fields are set, so the component starts with the test's values
        // and not its defaults.
        e->SetActive(false);
        rb->useGravity = false;
        rb->mass = 2;
        rb->angularDrag = 0;
        e->AddComponent<BoxCollider>();
        af = e->AddComponent<AddForce>();
        af->Force = force;
        af->RandomForce = randomForce;
        af->TurqueForce = torque;
        af->RandomTurque = randomTorque;
        e->SetActive(true);
    }
};

TEST(AddForce_Start, PushesOnceWithTheGivenForce) {
    TestWorld world;
    Debris d({10, 0, -4}, false);
    // Three steps run but one step of speed is expected, so a push repeated each step would fail.
    // With a 0.02 s step, x would be 10 / 2 * 0.02 = 0.1.
    world.FixedSteps(3);
    const float dt = Time::fixedDeltaTime;
    EXPECT_NEAR(d.rb->velocity().x, 10 / 2.0f * dt, 1e-4f) << "one step of force on mass 2";
    EXPECT_NEAR(d.rb->velocity().z, -4 / 2.0f * dt, 1e-4f);
    EXPECT_TRUE(d.af->Force == (Vector3{10, 0, -4}));
}

TEST(AddForce_Start, RandomForceSpreadsEachAxisBetweenMinusAndPlusItsValue) {
    TestWorld world;
    std::set<float> xs;
    for (int i = 0; i < 40; ++i) {
        Debris d({10, 0, 10}, true, {0, 6, 0}, true);
        world.Frame();
        // The random draw is written back into Force, so the field itself shows what was applied.
        const Vector3 f = d.af->Force;
        EXPECT_GE(f.x, -10);
        EXPECT_LE(f.x, 10);
        EXPECT_GE(f.z, -10);
        EXPECT_LE(f.z, 10);
        EXPECT_FLOAT_EQ(f.y, 0) << "no vertical force";
        EXPECT_FLOAT_EQ(d.af->TurqueForce.x, 0);
        EXPECT_LE(std::abs(d.af->TurqueForce.y), 6);
        xs.insert(f.x);
    }
    // A draw that gave the same force each time would leave a single entry in the set.
    EXPECT_GT(xs.size(), 30u) << "the pushes differ";
    EXPECT_LT(*xs.begin(), -2);
    EXPECT_GT(*xs.rbegin(), 2);
}

TEST(AddForce_Start, WithoutARigidBodyNothingHappens) {
    TestWorld world;
    Entity* e = Entity::Create("Decal");
    auto* af = e->AddComponent<AddForce>();
    af->Force = {5, 5, 5};
    // Randomising is switched on so that an unchanged Force proves the component stops before the
    // draw when it finds no body.
    af->RandomForce = true;
    world.Frame();
    EXPECT_TRUE(af->Force == (Vector3{5, 5, 5})) << "not even randomised";
}

}  // namespace
