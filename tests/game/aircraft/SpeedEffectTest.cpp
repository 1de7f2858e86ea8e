/*
 * Drives a plane body through several speeds after a ten-second hold and reads the emission rate,
 * which climbs linearly from 0 at speed 50 to 20 at speed 1000 and is clamped outside that range.
 */
#include <gtest/gtest.h>

#include "engine/gfx/ParticleSystem.hpp"
#include "game/aircraft/SpeedEffect.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

TEST(SpeedEffect_Rate, GrowsFromFiftyToAThousandAfterTenSeconds) {
    TestWorld world;
    Entity* body = Entity::Create("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    Entity* lines = Entity::Create("SpeedLines");
    auto* ps = lines->AddComponent<ParticleSystem>();
    auto* se = lines->AddComponent<SpeedEffect>();
    se->plane = rb;
    se->speedEffect = ps;
    world.Frame();
    rb->SetVelocity({0, 0, 525});
    world.GameSeconds(9.9);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 0) << "nothing in the first 10 s";
    world.GameSeconds(0.2);
    // For 240 the share is (240 − 50) / 950 = 0.2, and 0.2 × 20 gives 4.
    struct Case {
        float speed, rate;
    } cases[] = {{525, 10}, {30, 0}, {50, 0}, {1000, 20}, {2500, 20}, {240, 4}};
    for (const Case& c : cases) {
        rb->SetVelocity({0, c.speed, 0});
        world.Frame();
        EXPECT_NEAR(ps->emission.rateOverTime, c.rate, 1e-3f) << "speed " << c.speed;
    }
}

}  // namespace
