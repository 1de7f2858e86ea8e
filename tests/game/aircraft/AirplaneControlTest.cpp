/*
 * Exercises the plane's own flight model: take-off, landing, thrust, brakes, steering, gear and
 * meter. Only the first test flies from a real runway. The others hang the plane in the air
 * without wheels, write its speed, throttle and flags directly and run a few steps, so that one
 * rule at a time decides the result. Input goes through the slider, VirtualInput and the static
 * JoyStick vector, and control needs the engine on. Tests that loop over cases build a new
 * TestWorld for each.
 */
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
    void SetUp() override { world.store().SetInt("Player", 2); }
    TestWorld world;
};

// Entities already marked for destruction do not count, even while they are still in the engine's
// list.
[[maybe_unused]] int CountAlive(const std::string& name) {
    int n = 0;
    for (auto& e : Engine::Current().entities())
        if (e->name == name && !e->destroyRequested()) ++n;
    return n;
}

// Frames of one fixed step until `done` holds or `seconds` of game time ran out.
template <class F>
bool StepUntil(TestWorld& world, float seconds, F done) {
    // The time limit becomes a number of whole steps: 8 s at 0.02 s per step is about 400.
    for (int i = 0; i < static_cast<int>(seconds / Time::fixedDeltaTime); ++i) {
        if (done()) return true;
        world.FixedSteps(1);
    }
    // Asked once more after the loop, so a condition met by the very last step still counts.
    return done();
}

TEST_F(AirplaneControlTest, FullThrottleAndStickDownLeavesTheRunwayAndLowThrottleSinks) {
    MakeGround();
    TestPlane p;
    world.GameSeconds(1);  // settle on the wheels
    // Kept as the reference for the climb below, since the settled height depends on how far the
    // springs give.
    const float restY = p.root->transform().position().y;
    EXPECT_NEAR(p.rb->velocity().magnitude(), 0, 0.2f) << "the plane rests on its wheels";
    EXPECT_FALSE(p.ac->isCrashed) << "resting on wheels is no crash";

    VirtualInput::Press("TurnOn");
    // The press is handled in a frame update, so one frame must pass before the engine counts as
    // on.
    world.Frame();
    ASSERT_TRUE(p.ac->isEngineTurnedOn);
    p.slider->SetValue(1);
    JoyStick::inputVector = {0, -1};
    // Take-off needs a normalised speed of 0.5, which is 50 of the plane's 100 units/s, with the
    // throttle above 0.7 and the stick held down.
    ASSERT_TRUE(StepUntil(world, 8, [&] { return p.ac->flying; })) << "no take-off within 8 s";
    EXPECT_GE(p.ac->normalizedSpeed, 0.5f);
    EXPECT_FALSE(p.ac->isTakenOff) << "steering waits a second after lift-off";
    EXPECT_TRUE(p.gearButton->interactable);
    EXPECT_FALSE(p.rb->useGravity);
    // Just over the one-second wait, so isTakenOff must have followed by now.
    world.GameSeconds(1.05);
    EXPECT_TRUE(p.ac->isTakenOff);

    world.GameSeconds(8);
    const float highY = p.root->transform().position().y;
    EXPECT_GT(highY, restY + 10) << "the plane climbs with the nose up";
    EXPECT_TRUE(p.ac->flying);
    EXPECT_FALSE(p.ac->isCrashed);

    // Low throttle in the air brings gravity back and switches to the landing drag, which together
    // make the plane lose height.
    p.slider->SetValue(0.3f);
    world.GameSeconds(1);
    EXPECT_LT(p.root->transform().position().y, highY - 5) << "below half throttle the plane sinks";
    EXPECT_TRUE(p.rb->useGravity);
    EXPECT_FLOAT_EQ(p.rb->drag, p.ac->dragWhileLanding);
}

TEST(AirplaneControl_TakeOff, NeedsHalfSpeedAndThrottleAboveSevenTenths) {
    struct Case {
        // The two limits differ at the edge: a speed of exactly 0.5 is enough, but a throttle of
        // exactly 0.7 is not.
        float normalizedSpeed;
        float throttle;
        bool takesOff;
    } cases[] = {
        {0.5f, 0.71f, true},
        {0.5f, 0.7f, false},  // exactly 0.7 is not enough, however the stick is held
        {0.49f, 1.0f, false},
        {1.0f, 0.7f, false},
    };
    for (const Case& c : cases) {
        // A new world for each case, so flags, timers and stick state from one case do not reach
        // the next. That is why this test does not use the fixture, which would already hold a
        // world.
        TestWorld world;
        world.store().SetInt("Player", 2);
        TestPlane p({0, 50, 0}, {.wheels = false});
        world.Frame();
        p.ac->isEngineTurnedOn = true;
        p.slider->SetValue(c.throttle);
        JoyStick::inputVector = {0, -1};
        // The stick is read before this step measures the speed again.
        p.ac->normalizedSpeed = c.normalizedSpeed;
        // A single step is enough for the stick to be read and, if both limits are met, for the
        // take-off to happen.
        world.FixedSteps(1);
        SCOPED_TRACE(testing::Message() << "speed " << c.normalizedSpeed << " throttle " << c.throttle);
        EXPECT_EQ(p.ac->flying, c.takesOff);
        EXPECT_EQ(p.gearButton->interactable, c.takesOff);
        EXPECT_EQ(p.rb->useGravity, !c.takesOff);  // built with gravity on
        EXPECT_EQ(p.rb->constraints,
                  c.takesOff ? RigidbodyConstraints::FreezeRotation : RigidbodyConstraints::None);
        if (c.takesOff) {
            // 0.9 s and 1.05 s after lift-off enclose the one-second delay.
            world.GameSeconds(0.9);
            EXPECT_FALSE(p.ac->isTakenOff);
            world.GameSeconds(0.15);
            EXPECT_TRUE(p.ac->isTakenOff);
        }
    }
}

// Covers Land for a plane in the air and for one already rolling. In the air it needs more than
// 0.3 with the gear down, otherwise the plane explodes. On the ground a slow contact with the gear
// down does nothing, which lets a parked plane rest, while a raised gear always means an explosion
// in these cases.
TEST(AirplaneControl_Land, TouchesDownAboveThreeTenthsWithTheGearDownElseExplodes) {
    enum class Outcome { TouchDown, Blast, Nothing };
    struct Case {
        const char* what;
        bool flying;
        float normalizedSpeed;
        bool gearDown;
        Outcome outcome;
    } cases[] = {
        {"flying at exactly 0.3", true, 0.3f, true, Outcome::Blast},
        {"flying at 0.31, gear down", true, 0.31f, true, Outcome::TouchDown},
        {"flying at 0.31, gear up", true, 0.31f, false, Outcome::Blast},
        {"rolling slowly, gear down", false, 0.1f, true, Outcome::Nothing},
        {"rolling slowly, gear up", false, 0.1f, false, Outcome::Blast},
        {"rolling fast, gear down", false, 0.8f, true, Outcome::TouchDown},
    };
    for (const Case& c : cases) {
        TestWorld world;
        world.store().SetInt("Player", 2);
        TestPlane p({10, 50, 20}, {.wheels = false, .gravity = false});
        world.Frame();
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(p.gear->GetBool("Open")) << "the gear starts down";
        if (c.flying) {
            // TakeOff refuses without enough speed and throttle, so both are set to full here. The
            // case's own speed is written afterwards, just before Land reads it.
            p.ac->normalizedSpeed = 1;
            p.slider->SetValue(1);
            p.ac->TakeOff();
            ASSERT_TRUE(p.ac->flying);
        }
        if (!c.gearDown) {
            p.ac->CloseLandingGear();
            // The Open flag belongs to the animator, which needs a frame to act on the request.
            world.Frame();
            ASSERT_FALSE(p.gear->GetBool("Open"));
        }
        p.ac->normalizedSpeed = c.normalizedSpeed;
        p.ac->Land();
        world.Frame();
        EXPECT_EQ(p.ac->isCrashed, c.outcome == Outcome::Blast);
        EXPECT_EQ(p.blast->activeSelf(), c.outcome == Outcome::Blast);
        // A touch-down leaves two puffs, one for each smoke point; the other outcomes leave none.
        EXPECT_EQ(CountAlive("TyreSmoke"), c.outcome == Outcome::TouchDown ? 2 : 0);
        if (c.outcome == Outcome::Blast) {
            EXPECT_FALSE(p.ac->flying);
            EXPECT_FLOAT_EQ(p.rb->drag, 0);
        }
        if (c.outcome == Outcome::TouchDown) {
            EXPECT_FALSE(p.ac->flying);
            EXPECT_TRUE(p.ac->landing);
            EXPECT_TRUE(p.ac->running);
            EXPECT_FALSE(p.gearButton->interactable);
            EXPECT_TRUE(p.rb->useGravity);
            EXPECT_EQ(p.rb->constraints, RigidbodyConstraints::None);
            // Just past the three seconds the puffs live.
            world.GameSeconds(3.05);
            EXPECT_EQ(CountAlive("TyreSmoke"), 0) << "the puffs go after 3 s";
        }
    }
}

TEST_F(AirplaneControlTest, TouchDownSmokeSitsAtBothSmokePoints) {
    TestPlane p({10, 50, 20}, {.wheels = false, .gravity = false});
    world.Frame();
    p.ac->normalizedSpeed = 0.5f;
    p.ac->Land();
    std::vector<Vector3> puffs;
    for (auto& e : world.engine().entities())
        if (e->name == "TyreSmoke") puffs.push_back(e->transform().position());
    // Counted before indexing. The comparison below also relies on the puffs being listed in the
    // order they were spawned, first point first.
    ASSERT_EQ(puffs.size(), 2u);
    const Vector3 a = p.ac->smokePos1->position(), b = p.ac->smokePos2->position();
    EXPECT_LT(Vector3::Distance(puffs[0], a), 1e-4f);
    EXPECT_LT(Vector3::Distance(puffs[1], b), 1e-4f);
}

TEST_F(AirplaneControlTest, MeterColourAndFillFollowTheForwardSpeed) {
    // The fill is the forward speed divided by the maximum of 100 and capped at 1, so 30.5 gives
    // 0.305 and 250 gives 1. Green holds up to and including 0.3, yellow lies between, and red
    // starts at 0.6.
    struct Case {
        float forward;
        float fill;
        Color colour;
    } cases[] = {
        {30, 0.3f, Color::green()},    // exactly 0.3 is still low
        {30.5f, 0.305f, Color::yellow()},
        {59.9f, 0.599f, Color::yellow()},
        {60, 0.6f, Color::red()},      // exactly 0.6 is already high
        {100, 1, Color::red()},
        {250, 1, Color::red()},        // clamped to maxSpeed
        {0.8f, 0, Color::green()},     // 1 or slower leaves the meter empty
    };
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    p.ac->isEngineTurnedOn = true;
    for (const Case& c : cases) {
        // Set anew for each case, because the step before may have changed the speed through
        // thrust or drag.
        p.rb->SetVelocity({0, 0, c.forward});
        world.FixedSteps(1);
        SCOPED_TRACE(testing::Message() << "forward speed " << c.forward);
        EXPECT_NEAR(p.meter->fillAmount(), c.fill, 1e-5f);
        EXPECT_EQ(p.meter->color, c.colour);
    }
}

TEST_F(AirplaneControlTest, RollingBackwardsCountsAsCreepingForwards) {
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    p.ac->isEngineTurnedOn = true;
    p.rb->SetVelocity({0, 0, -5});
    world.FixedSteps(1);
    // A backward speed is replaced by 1 unit/s, which gives 1 / 100 = 0.01 and not a negative
    // value.
    EXPECT_FLOAT_EQ(p.ac->normalizedSpeed, 1.0f / p.ac->maxSpeed);
    EXPECT_FLOAT_EQ(p.meter->fillAmount(), 0) << "the meter stays empty";
    world.FixedSteps(1);
    // Only a stored speed of exactly zero ends the run, and moving backwards stores 0.01.
    EXPECT_TRUE(p.ac->running) << "a plane rolling backwards never counts as stopped";
    EXPECT_LT(p.LocalForwardSpeed(), 0) << "it is still rolling backwards";
}

TEST_F(AirplaneControlTest, ExactlyZeroForwardSpeedEndsFlyingAndRunning) {
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    p.ac->isEngineTurnedOn = true;
    // Full speed and throttle are needed just to get TakeOff through; both are set back to zero
    // below before the step that is tested.
    p.ac->normalizedSpeed = 1;
    p.slider->SetValue(1);
    p.ac->TakeOff();
    p.ac->running = true;
    p.slider->SetValue(0);
    p.ac->normalizedSpeed = 0;
    p.rb->SetVelocity({});
    world.FixedSteps(1);
    EXPECT_FALSE(p.ac->flying);
    EXPECT_FALSE(p.ac->running);
}

TEST_F(AirplaneControlTest, TwoXHeldThirtyFramesRaisesTheThrustForGood) {
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    VirtualInput::SetButtonDown("2x");
    world.Frames(30);
    VirtualInput::SetButtonUp("2x");
    world.Frames(10);
    // The multiplier starts at 1 and gains 1 for each frame the button is held: 1 + 30 = 31. The
    // ten frames after release show that it is not taken back.
    EXPECT_FLOAT_EQ(p.ac->engineTorqueMul, 31);

    // One step of full thrust: the pushes are 500000 × 5 × torqMult force
    // units on a 50000-unit mass, with the landing drag of 1 after them.
    p.ac->isEngineTurnedOn = true;
    // Selects the landing drag of 1, which the expected speed below allows for.
    p.ac->landing = true;
    p.slider->SetValue(1);
    world.FixedSteps(1);
    EXPECT_FLOAT_EQ(p.ac->torqMult, 31);
    const float dt = Time::fixedDeltaTime;
    // The acceleration is 31 * 2500000 / 50000 = 1550 units/s². With a 0.02 s step that adds 31
    // units/s, and the drag divides it by 1.02 to about 30.4.
    EXPECT_NEAR(p.LocalForwardSpeed(), 31 * 2500000.0f / 50000.0f * dt / (1 + 1 * dt), 0.01f);
}

TEST_F(AirplaneControlTest, BrakeHeldCutsTheThrustUntilTheThrottleMoves) {
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    p.ac->isEngineTurnedOn = true;
    // Differs from the braked value, so the test can tell whether the brake or the engine's own
    // multiplier is in force.
    p.ac->engineTorqueMul = 3;
    p.slider->SetValue(0.5f);
    VirtualInput::SetButtonDown("Brake");
    world.FixedSteps(2);
    EXPECT_TRUE(p.ac->brakesApplied);
    // While braking, the multiplier follows the throttle between 0 and 2: half throttle gives 1,
    // in place of the 3 set above.
    EXPECT_FLOAT_EQ(p.ac->torqMult, Mathf::Lerp(0, 2, 0.5f));
    VirtualInput::SetButtonUp("Brake");
    p.slider->SetValue(0);
    world.FixedSteps(1);
    EXPECT_TRUE(p.ac->brakesApplied) << "no throttle: the braked multiplier stays";
    // Still the value from half throttle. Working it out again from the empty slider would have
    // given 0.
    EXPECT_FLOAT_EQ(p.ac->torqMult, 1);
    p.slider->SetValue(1);
    world.FixedSteps(1);
    EXPECT_FALSE(p.ac->brakesApplied);
    // Opening the throttle releases the brake and brings back the full multiplier of 3.
    EXPECT_FLOAT_EQ(p.ac->torqMult, 3);
}

TEST_F(AirplaneControlTest, BlastPushesTheWreckForwardAndDown) {
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    // Needed for the drag expected below: the step sets it to 1 only while the engine runs. With
    // the engine off it would stay at 0 after the blast, as in the landing cases.
    p.ac->isEngineTurnedOn = true;
    p.ac->Blast();
    EXPECT_TRUE(p.blast->activeSelf());
    world.FixedSteps(1);
    const Vector3 v = p.rb->velocity();
    const float dt = Time::fixedDeltaTime;
    // (forward + (0, -0.25, 0)) × 500000 × 15 on mass 50000, drag 1 after it.
    EXPECT_NEAR(v.z, 7500000.0f / 50000.0f * dt / (1 + dt), 0.01f);
    EXPECT_NEAR(v.y, -0.25f * v.z, 0.01f);
    EXPECT_FLOAT_EQ(p.rb->drag, 1);
}

TEST_F(AirplaneControlTest, EngineOffFreezesAllControl) {
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    // Full throttle and the landing flag would both change the speed if the control ran, one by
    // thrust and the other by drag, so an unchanged 40 shows that neither was applied.
    p.slider->SetValue(1);
    p.ac->landing = true;
    p.rb->SetVelocity({0, 0, 40});
    world.FixedSteps(5);
    EXPECT_FLOAT_EQ(p.ac->normalizedSpeed, 0) << "no meter update with the engine off";
    EXPECT_NEAR(p.LocalForwardSpeed(), 40, 1e-3f) << "no thrust and no drag change";
}

TEST_F(AirplaneControlTest, TurnButtonsHoldTheFirstOneAndStearTheHeadingOnceTakenOff) {
    TestPlane p({0, 200, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    p.ac->RotateRight();
    p.ac->RotateLeft();
    EXPECT_TRUE(p.ac->right);
    EXPECT_FALSE(p.ac->left) << "a second turn button has no effect while the first is held";
    // The argument tells which button was released: true for right, false for left. Releasing the
    // one that is not held must not end the turn.
    p.ac->StopRotation(false);
    EXPECT_TRUE(p.ac->right) << "releasing the other button leaves this one";
    p.ac->StopRotation(true);
    EXPECT_FALSE(p.ac->right);

    p.ac->isEngineTurnedOn = true;
    p.ac->normalizedSpeed = 1;
    p.slider->SetValue(1);
    p.ac->TakeOff();
    p.rb->SetVelocity({0, 0, 60});
    p.ac->RotateRight();
    // Half of the one-second wait after take-off. The button is already held, yet the heading must
    // not move.
    world.GameSeconds(0.5);
    EXPECT_FLOAT_EQ(p.ac->turnAngle, 0) << "no turning before isTakenOff";
    EXPECT_NEAR(p.root->transform().eulerAngles().y, 0, 1e-3f);
    world.GameSeconds(0.6);
    ASSERT_TRUE(p.ac->isTakenOff);
    world.GameSeconds(2);
    EXPECT_GT(p.ac->turnAngle, 0);
    const float yaw = p.root->transform().eulerAngles().y;
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, 0.5f * 101) << "at most half a degree per step";
    p.ac->StopRotation(true);
    // The turn button is released first, so the steer angle checked below comes from the stick
    // alone.
    JoyStick::inputVector = {1, 0};
    world.GameSeconds(2);
    EXPECT_GT(p.ac->steerAngle, 0);
    // Euler angles read from 0 to 360, so a bank of -30 shows up as 330.
    EXPECT_NEAR(p.bodyVisual->localEulerAngles().z, 360 - p.ac->steerAngle, 1e-2f) << "the body banks by -steer";
    // The bank is applied only to the visual child, which keeps the body's own axes level while it
    // turns.
    EXPECT_NEAR(p.root->transform().eulerAngles().z, 0, 1e-3f) << "the plane itself never rolls";
}

TEST_F(AirplaneControlTest, PitchFollowsTheStickSlowlyAtFirst) {
    TestPlane p({0, 200, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    p.ac->isEngineTurnedOn = true;
    p.ac->normalizedSpeed = 1;
    p.slider->SetValue(1);
    p.ac->TakeOff();
    p.rb->SetVelocity({0, 0, 60});
    JoyStick::inputVector = {0, -1};
    // Ten steps with the stick fully down may still move the pitch by less than 0.01 degrees of
    // the 20 allowed.
    world.FixedSteps(10);
    EXPECT_GT(p.ac->takeOffAngle, -0.01f) << "the pitch response starts very slow";
    world.GameSeconds(20);
    // After 20 s the pitch has reached the limit. The angle is negative because the stick is down,
    // which raises the nose.
    EXPECT_NEAR(p.ac->takeOffAngle, -p.ac->maxTakeOffAngle, 0.11f);
    EXPECT_GE(p.ac->chk, 0.5f);
    // chk must settle just above 0.5 and not keep growing for the rest of the 20 s.
    EXPECT_LT(p.ac->chk, 0.56f);
}

TEST_F(AirplaneControlTest, LandingGearButtonTogglesThroughTheAnimator) {
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    world.Frame();
    VirtualInput::Press("LandingGear");
    world.Frame();
    EXPECT_TRUE(world.log().Contains("Landing Gear Button Pressed"));
    EXPECT_FALSE(p.ac->isGearOpen);
    // The button changes the animator's state at once, in the same frame as isGearOpen, while the
    // Open flag can follow later.
    EXPECT_EQ(p.gear->GetCurrentStateName(), "Close_Landing_Gear");
    EXPECT_FALSE(p.gear->GetBool("Open"));
    world.Frames(2);
    VirtualInput::Press("LandingGear");
    world.Frame();
    EXPECT_TRUE(p.ac->isGearOpen);
    EXPECT_EQ(p.gear->GetCurrentStateName(), "Open_Landing_Gear");
    EXPECT_FALSE(p.gear->GetBool("Open")) << "not down until the legs are out";
    // The controller was built with a leg movement of one second, so the legs are fully out after
    // 1.05 s.
    world.GameSeconds(1.05);
    EXPECT_TRUE(p.gear->GetBool("Open"));
    EXPECT_EQ(world.log().Count("Landing Gear Button Pressed"), 2);
}

TEST(AirplaneControl_Start, APlaneWithFixedGearHasNoGearButton) {
    // Which plane is stored does not matter: the plane's own gear does.
    for (auto [player, retractable] : {std::pair{1, false}, {2, true}, {2, false}, {1, true}}) {
        TestWorld world;
        world.store().SetInt("Player", player);
        TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
        // The plane is already active here, but its Start runs with the first frame, so the value
        // set now is still in time.
        p.ac->retractableGear = retractable;
        world.Frame();
        EXPECT_EQ(p.gearButton->entity().activeSelf(), retractable) << "plane " << player;
        EXPECT_FALSE(p.gearButton->interactable);
        EXPECT_EQ(p.ac->engineSound, p.es);
    }
}

TEST_F(AirplaneControlTest, ListensToTheLevelSoundNotificationsWhileActive) {
    // The notifications are static and may already have listeners, so the test compares with this
    // count and not with zero.
    const int before = GameplayControl::stopLevelSounds.listenerCount();
    TestPlane p({0, 50, 0}, {.wheels = false, .gravity = false});
    // No frame has run yet, so the plane must subscribe as it is activated and not in Start.
    EXPECT_EQ(GameplayControl::stopLevelSounds.listenerCount(), before + 1);
    EXPECT_EQ(GameplayControl::resumeLevelSounds.listenerCount(), before + 1);
    GameplayControl::stopLevelSounds.Invoke();
    // Going inactive must remove both listeners. The notifications outlive the plane and would
    // otherwise call into it after it is gone.
    p.root->SetActive(false);
    EXPECT_EQ(GameplayControl::stopLevelSounds.listenerCount(), before);
    EXPECT_EQ(GameplayControl::resumeLevelSounds.listenerCount(), before);
}

}  // namespace
