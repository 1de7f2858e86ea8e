#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/math/Mathf.hpp"
#include "game/level/GameplayControl.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

class AirplaneControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        world.store().SetInt("Player", 2);
    }
    void TearDown() override { ResetGlobals(); }
    TestWorld world;
};

[[maybe_unused]] int CountAlive(const std::string& name) {
    int n = 0;
    for (auto& e : Engine::Current().entities())
        if (e->name == name && !e->destroyRequested()) ++n;
    return n;
}

// Frames of one fixed step until `done` holds or `seconds` of game time ran out.
template <class F>
bool StepUntil(TestWorld& world, float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds / Time::fixedDeltaTime); ++i) {
        if (done()) return true;
        world.FixedSteps(1);
    }
    return done();
}

TEST_F(AirplaneControlTest, FullThrottleAndStickDownLeavesTheRunwayAndLowThrottleSinks) {
    MakeGround();
    TestPlane p;
    world.GameSeconds(1);  // settle on the wheels
    const float restY = p.root->transform().position().y;
    EXPECT_NEAR(p.rb->velocity().magnitude(), 0, 0.2f) << "the plane rests on its wheels";
    EXPECT_FALSE(p.ac->isCrashed) << "resting on wheels is no crash";

    VirtualInput::Press("TurnOn");
    world.Frame();
    ASSERT_TRUE(p.ac->isEngineTurnedOn);
    p.slider->SetValue(1);
    JoyStick::inputVector = {0, -1};
    ASSERT_TRUE(StepUntil(world, 8, [&] { return p.ac->flying; })) << "no take-off within 8 s";
    EXPECT_GE(p.ac->normalizedSpeed, 0.5f);
    EXPECT_FALSE(p.ac->isTakenOff) << "steering waits a second after lift-off";
    EXPECT_TRUE(p.gearButton->interactable);
    EXPECT_FALSE(p.rb->useGravity);
    world.GameSeconds(1.05);
    EXPECT_TRUE(p.ac->isTakenOff);

    world.GameSeconds(8);
    const float highY = p.root->transform().position().y;
    EXPECT_GT(highY, restY + 10) << "the plane climbs with the nose up";
    EXPECT_TRUE(p.ac->flying);
    EXPECT_FALSE(p.ac->isCrashed);

    p.slider->SetValue(0.3f);
    world.GameSeconds(1);
    EXPECT_LT(p.root->transform().position().y, highY - 5) << "below half throttle the plane sinks";
    EXPECT_TRUE(p.rb->useGravity);
    EXPECT_FLOAT_EQ(p.rb->drag, p.ac->dragWhileLanding);
}

}  // namespace
