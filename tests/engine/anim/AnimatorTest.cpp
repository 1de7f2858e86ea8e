/*
 * Checks the animator both as a state machine and as the thing that drives poses, floats and
 * bools. A test builds a controller from parameters, states and transitions, gives it to an
 * Animator on a new entity, then sets parameters or calls Play and runs frames before it reads the
 * results. Transitions are taken while a frame runs, so a parameter needs a frame to show its
 * effect, whereas Play changes the state within the call.
 */
#include "engine/anim/Animator.hpp"

#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// A frame length that adds up exactly in binary.
constexpr double kDt = 1.0 / 32;

// A panel: "Closed" and "Open" on the bool "On", and a one-second "Pulse"
// on the trigger "Poke" from "Closed" only, back to "Closed" at its end.
std::shared_ptr<AnimatorController> PanelController() {
    // "Closed" is added first and is the state a new animator starts in. The transitions are given
    // no Duration, so a switch is complete in the frame that takes it; the tests rely on this when
    // they run a single frame for a step.
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("On").AddTrigger("Poke");
    c->AddState("Closed");
    c->AddState("Open");
    c->AddState("Pulse", 1.0f);
    c->AddTransition("Closed", "Open").WhenBool("On", true);
    c->AddTransition("Open", "Closed").WhenBool("On", false);
    c->AddTransition("Closed", "Pulse").WhenTrigger("Poke");
    c->AddTransition("Pulse", "Closed").ExitTime(1.0f);
    return c;
}

// Gives each test its own world. The entity name passed in matters where a test looks for it in
// the log.
class AnimatorTest : public ::testing::Test {
protected:
    Animator* Make(std::shared_ptr<AnimatorController> c, const char* name = "Panel") {
        return world.Create(name)->AddComponent<Animator>(std::move(c));
    }
    TestWorld world;
};

TEST_F(AnimatorTest, Animator_FollowsBoolsAndConsumesEachTriggerOnce) {
    Animator* a = Make(PanelController());
    world.Frame();
    EXPECT_EQ(a->GetCurrentStateName(), "Closed");

    a->SetBool("On", true);
    world.Frame();
    EXPECT_EQ(a->GetCurrentStateName(), "Open");
    EXPECT_TRUE(a->GetBool("On"));

    // A trigger no transition can take yet stays set …
    a->SetTrigger("Poke");
    world.Frames(3);
    EXPECT_EQ(a->GetCurrentStateName(), "Open");
    // GetBool also reads a trigger, so true here means set and not yet used.
    EXPECT_TRUE(a->GetBool("Poke"));

    // … and fires once the state that takes it is reached, then is spent.
    a->SetBool("On", false);
    // One frame takes one transition: the bool leads back to "Closed" first, and the waiting
    // trigger is taken in the frame after.
    world.Frame();
    EXPECT_EQ(a->GetCurrentStateName(), "Closed");
    world.Frame();
    EXPECT_EQ(a->GetCurrentStateName(), "Pulse");
    EXPECT_FALSE(a->GetBool("Poke"));
    // "Pulse" lasts one second, so 1.1 seconds passes its exit time. The extra frames then show
    // that the spent trigger does not start it again.
    world.GameSeconds(1.1);
    EXPECT_EQ(a->GetCurrentStateName(), "Closed");
    world.Frames(5);
    EXPECT_EQ(a->GetCurrentStateName(), "Closed");

    // ResetTrigger withdraws one before it fires.
    a->SetBool("On", true);
    world.Frame();
    // The animator is in "Open", which has no transition for this trigger, so the reset comes
    // before anything could use it up.
    a->SetTrigger("Poke");
    a->ResetTrigger("Poke");
    a->SetBool("On", false);
    world.Frames(3);
    EXPECT_EQ(a->GetCurrentStateName(), "Closed");
}

// Pose and float tracks are interpolated between their keys: halfway from key 0 to key 1 the leg
// stands at 45 degrees and y = -0.5, and alpha is 0.5. Bool keys are not blended; "Open" stays
// false until the key at 1 is reached.
TEST_F(AnimatorTest, Animator_StateDrivesPoseFloatAndItsOwnBool) {
    // The landing gear: "Open_Landing_Gear" swings the leg down over a second
    // and reports "Open" once it is down; "Close_Landing_Gear" reports at once.
    float alpha = -1;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Open");
    c->AddState("Close_Landing_Gear", 1.0f).DriveParameter("Open", {{0, false}});
    c->AddState("Open_Landing_Gear", 1.0f)
        .AnimatePose("Leg", {{0, {}, Quaternion::Euler(0, 0, 0)}, {1, {0, -1, 0}, Quaternion::Euler(90, 0, 0)}},
                     AnimatorController::kPosition | AnimatorController::kRotation)
        .AnimateFloat("alpha", {{0, 0}, {1, 1}}, [&](Animator&, float v) { alpha = v; })
        .DriveParameter("Open", {{0, false}, {1, true}});
    Animator* a = Make(c, "Gear");
    // The leg is created after the animator, under it and with the name the track uses, so the
    // track has to find its target later than AddComponent.
    Entity* leg = world.Create("Leg", &a->entity());
    leg->transform().SetLocalScale({2, 2, 2});

    a->Play("Open_Landing_Gear");
    world.GameSeconds(0.5, kDt);
    EXPECT_NEAR(alpha, 0.5f, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(leg->transform().localRotation(), Quaternion::Euler(45, 0, 0)), 0.0f, 0.5f);
    EXPECT_NEAR(leg->transform().localPosition().y, -0.5f, 1e-3);
    EXPECT_EQ(leg->transform().localScale(), Vector3(2, 2, 2));  // not a channel of the track
    EXPECT_FALSE(a->GetBool("Open"));

    // 0.5 + 0.6 = 1.1 seconds, past the last keys. The driven values stay where they are while the
    // normalized time runs on beyond 1.
    world.GameSeconds(0.6, kDt);
    EXPECT_FLOAT_EQ(alpha, 1.0f);  // held at the last key
    EXPECT_NEAR(Quaternion::Angle(leg->transform().localRotation(), Quaternion::Euler(90, 0, 0)), 0.0f, 0.5f);
    EXPECT_TRUE(a->GetBool("Open"));
    EXPECT_GT(a->GetCurrentNormalizedTime(), 1.0f);

    // This state has its only bool key at 0, so its first frame already clears the true left by
    // the other state.
    a->Play("Close_Landing_Gear");
    world.Frame();
    EXPECT_FALSE(a->GetBool("Open"));
}

TEST_F(AnimatorTest, Animator_CrossFadeBlendsWhatBothStatesDrive) {
    // Starts at -1, which neither state drives, so reading 0 later proves that the setter ran.
    float alpha = -1;
    auto set = [&](Animator&, float v) { alpha = v; };
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("On");
    c->AddState("Off").AnimateFloat("alpha", {{0, 0}}, set);
    c->AddState("On").AnimateFloat("alpha", {{0, 1}}, set);
    c->AddTransition("Off", "On").WhenBool("On", true).Duration(0.5f);
    Animator* a = Make(c);
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(alpha, 0.0f);

    a->SetBool("On", true);
    world.Frame(kDt);  // the fade starts here
    EXPECT_TRUE(a->IsInTransition());
    // 0.25 seconds into a fade of 0.5 is a weight of one half, which puts alpha midway between the
    // 0 of "Off" and the 1 of "On".
    world.GameSeconds(0.25, kDt);
    EXPECT_NEAR(alpha, 0.5f, 0.01f);
    // Until the fade ends the state is still the one it leaves.
    EXPECT_EQ(a->GetCurrentStateName(), "Off");
    EXPECT_EQ(a->GetNextStateName(), "On");
    world.GameSeconds(0.3, kDt);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->GetCurrentStateName(), "On");
    EXPECT_FLOAT_EQ(alpha, 1.0f);
}

// One real second of a two-second state is 0.5 in normalized time. With the time scale at 0 the
// normal mode receives no time, so it stays at 0.
TEST_F(AnimatorTest, Animator_UpdateModeDecidesWhetherTimeScaleZeroStopsIt) {
    struct Case {
        AnimatorUpdateMode mode;
        float normalizedAfterOneRealSecond;
    };
    const Case cases[] = {{AnimatorUpdateMode::Normal, 0.0f}, {AnimatorUpdateMode::UnscaledTime, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState("Intro", 2.0f);
        Animator* a = Make(ctrl, "Menu");
        a->updateMode = c.mode;
        Time::timeScale = 0;
        world.RealSeconds(1.0, kDt);
        EXPECT_NEAR(a->GetCurrentNormalizedTime(), c.normalizedAfterOneRealSecond, 1e-3);
        // The time scale is shared by the whole program, so it is put back before the next case.
        // The frame after Destroy lets this entity go before the next one of the same name is
        // made.
        Time::timeScale = 1;
        Destroy(&a->entity());
        world.Frame();
    }
}

// Switching an animator off freezes its time, and switching it on again returns it to the first
// state with its parameters at their defaults, unless keepStateOnDisable is set.
TEST_F(AnimatorTest, Animator_DisabledStandsStillAndReactivationStartsOver) {
    Animator* a = Make(PanelController());
    a->SetBool("On", true);
    world.Frame();
    ASSERT_EQ(a->GetCurrentStateName(), "Open");
    world.GameSeconds(0.5, kDt);
    float t = a->GetCurrentNormalizedTime();

    a->SetEnabled(false);
    world.GameSeconds(0.5, kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(), t);
    a->SetEnabled(true);  // re-enabling resets, like a panel shown again
    world.Frame();
    EXPECT_EQ(a->GetCurrentStateName(), "Closed");
    EXPECT_FALSE(a->GetBool("On"));

    // With the flag set, the state and the parameter both survive, here with the whole entity
    // switched off instead of the component alone.
    a->keepStateOnDisable = true;
    a->SetBool("On", true);
    world.Frame();
    a->entity().SetActive(false);
    a->entity().SetActive(true);
    world.Frame();
    EXPECT_EQ(a->GetCurrentStateName(), "Open");
    EXPECT_TRUE(a->GetBool("On"));
}

TEST_F(AnimatorTest, Animator_WhatABuilderSetsBeforeActivationStays) {
    Entity* e = world.Create("Objective");
    e->SetActive(false);
    auto* a = e->AddComponent<Animator>(PanelController());
    // "On" has to agree with the state chosen by Play: left false, it would send "Open" back to
    // "Closed" in the first frame.
    a->SetBool("On", true);
    a->Play("Open");
    e->SetActive(true);
    world.Frame();
    EXPECT_EQ(a->GetCurrentStateName(), "Open");
    EXPECT_TRUE(a->GetBool("On"));
}

TEST_F(AnimatorTest, Animator_PlayJumpsAtOnceAndKeepsTheCurrentStateRunning) {
    auto c = PanelController();
    Animator* a = Make(c);
    a->Play("Pulse");
    // Read without a frame in between, since Play takes effect within the call.
    EXPECT_EQ(a->GetCurrentStateName(), "Pulse");
    world.GameSeconds(0.5, kDt);
    a->Play("Pulse");  // already there: carries on
    // The tolerance is just under two frames of 1/32 second, so a frame more or less does not
    // matter, while a restart to 0 would fail.
    EXPECT_NEAR(a->GetCurrentNormalizedTime(), 0.5f, 0.06f);
    a->Play("Pulse", 0.0f);  // an explicit time restarts
    EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, Animator_BadNamesAndFaultyControllersAreReported) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("On").AddTrigger("Death");
    c->AddState("Idle");
    c->AddTransition("Idle", "Dead").WhenTrigger("Death");
    c->AddTransition("Idle", "Idle");
    c->AddAnyStateTransition("Idle").WhenBool("Death", true);
    Animator* a = Make(c, "Soldier");
    // No frame has run yet, so the controller is examined when the animator receives it, and all
    // the faults are reported rather than just the first.
    EXPECT_TRUE(world.log().Contains("Animator on 'Soldier': its controller is faulty: transition 'Idle' -> 'Dead': no state named 'Dead'"));
    EXPECT_TRUE(world.log().Contains("transition 'Idle' -> 'Idle': has neither a condition nor an exit time"));
    EXPECT_TRUE(world.log().Contains("transition 'any state' -> 'Idle': parameter 'Death' is a trigger but is tested as a bool"));

    a->Play("Run");
    EXPECT_TRUE(world.log().Contains("Animator on 'Soldier': no state named 'Run'"));
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    a->SetBool("Speed", true);
    a->SetBool("Speed", true);
    EXPECT_FALSE(a->GetBool("Speed"));
    EXPECT_EQ(world.log().Count("parameter 'Speed' does not exist"), 1);  // once, not every frame
    // Arms the transition whose target state does not exist; the animator must stay in "Idle"
    // instead of entering a state it cannot find.
    a->SetTrigger("Death");
    world.Frames(2);  // the broken transition never fires
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");

    // Without a controller, setting a parameter is logged and ignored, the state name is empty,
    // and a frame must still run through.
    Animator* empty = world.Create("Bare")->AddComponent<Animator>();
    empty->SetBool("On", true);
    EXPECT_TRUE(world.log().Contains("Animator on 'Bare': SetBool(\"On\") ignored, no controller is set"));
    EXPECT_EQ(empty->GetCurrentStateName(), "");
    world.Frame();
}

}  // namespace
}  // namespace sky
