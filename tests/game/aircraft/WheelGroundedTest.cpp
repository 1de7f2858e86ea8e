/*
 * Moves a wheel trigger onto and off the ground and checks what a touch-down sets off: the brake
 * button, the tyre sound and a one-time prompt. The brake follows contact alone, while the sound
 * and the prompt also need about thirty seconds of game time to have passed. The prompt further
 * depends on the stored "Brakes" key, which is written when it is shown and so carries over to
 * later runs.
 */
#include <gtest/gtest.h>

#include "game/aircraft/WheelGrounded.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

// A wheel's trigger volume under a floating body, moved onto and off a "Floor".
struct WheelRig {
    Entity* body = Entity::Create("Plane");
    Entity* wheel = Entity::Create("WheelTrigger", body);
    WheelGrounded* wg = nullptr;
    AudioSource* tyre = nullptr;
    Button* brake = nullptr;
    Entity* prompt = Entity::Create("BrakePrompt");
    // The brake starts off and the prompt hidden, so a later change must come from the touch-down.
    // The field initialisers create entities at once, so the TestWorld has to exist before the
    // rig.
    WheelRig() {
        body->AddComponent<Rigidbody>()->useGravity = false;
        body->transform().SetPosition({0, 10, 0});
        auto* box = wheel->AddComponent<BoxCollider>();
        box->isTrigger = true;
        tyre = wheel->AddComponent<AudioSource>();
        tyre->clip = ClipSynth::Get("tyre_screech");
        Entity* hud = Entity::Create("HUD");
        hud->AddComponent<Canvas>();
        brake = Entity::Create("Brake", hud)->AddComponent<Button>();
        brake->entity().AddComponent<Image>();
        brake->interactable = false;
        brake->GetComponent<Image>()->raycastTarget = false;
        prompt->SetActive(false);
        wg = wheel->AddComponent<WheelGrounded>();
        wg->brakeButton = brake;
        wg->tutorial = prompt;
        MakeGround(50);
    }
    void Touch(TestWorld& world) {
        // At 0.2 the wheel's box reaches the ground, while at 10, as in Leave, it is clear of it.
        body->transform().SetPosition({0, 0.2f, 0});
        world.FixedSteps(2);
    }
    void Leave(TestWorld& world) {
        body->transform().SetPosition({0, 10, 0});
        world.FixedSteps(2);
    }
    bool BrakeOn() const { return brake->interactable && brake->GetComponent<Image>()->raycastTarget; }
};

TEST(WheelGrounded_Floor, EarlyTouchDownEnablesTheBrakeButNeitherScreechesNorPrompts) {
    TestWorld world;
    world.store();
    WheelRig r;
    world.GameSeconds(20);
    r.Touch(world);
    EXPECT_TRUE(r.BrakeOn());
    EXPECT_FALSE(r.tyre->isPlaying());
    EXPECT_FALSE(r.prompt->activeSelf());
    EXPECT_FALSE(world.log().Contains("Press Brakes"));
    // The key must stay unset here, since a stored 1 would suppress the prompt on a later landing.
    EXPECT_FALSE(world.store().HasKey("Brakes"));
    r.Leave(world);
    EXPECT_FALSE(r.BrakeOn());
}

TEST(WheelGrounded_Floor, ScreechesOnEveryTouchDownAfterThirtySecondsAndPromptsOnce) {
    TestWorld world;
    world.store();
    WheelRig r;
    world.GameSeconds(30.1);
    r.Touch(world);
    EXPECT_TRUE(r.BrakeOn());
    EXPECT_TRUE(r.tyre->isPlaying());
    EXPECT_TRUE(r.prompt->activeSelf());
    EXPECT_EQ(world.log().Count("Press Brakes"), 1);
    EXPECT_EQ(world.store().GetInt("Brakes"), 1);

    // Leaving first makes the next contact a new entry; the prompt and the sound are switched off
    // by hand so that a repeat can be seen.
    r.Leave(world);
    r.prompt->SetActive(false);
    r.tyre->Stop();
    r.Touch(world);
    EXPECT_TRUE(r.tyre->isPlaying()) << "a second touch-down screeches again";
    EXPECT_FALSE(r.prompt->activeSelf()) << "but does not prompt again";
    EXPECT_EQ(world.log().Count("Press Brakes"), 1);
}

TEST(WheelGrounded_Floor, APromptShownInAnEarlierRunIsNotShownAgain) {
    TestWorld world;
    world.store().SetInt("Brakes", 1);
    WheelRig r;
    world.GameSeconds(30.1);
    r.Touch(world);
    EXPECT_TRUE(r.tyre->isPlaying());
    EXPECT_FALSE(r.prompt->activeSelf());
    EXPECT_FALSE(world.log().Contains("Press Brakes"));
}

TEST(WheelGrounded_Floor, OtherSurfacesAreIgnored) {
    TestWorld world;
    world.store();
    WheelRig r;
    MakeBox("Roof", "Untagged", {100, 0, 0}, {10, 1, 10}, false);
    world.GameSeconds(30.1);
    // The box spans y −0.5 to 0.5, so the wheel does meet it and is not ignored merely for
    // distance.
    r.body->transform().SetPosition({100, 0.2f, 0});
    world.FixedSteps(2);
    EXPECT_FALSE(r.BrakeOn());
    EXPECT_FALSE(r.tyre->isPlaying());
}

}  // namespace
