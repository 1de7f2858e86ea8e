/*
 * Builds the flight controls beside a bare plane in a one-scene world and drives them two ways:
 * with queued pointer events on the screen, and with named virtual buttons and axes. The tests
 * step frames so that the input is taken in, then read its effect from the plane's flags, the
 * throttle slider, the speed label or the stick's vector. That vector is static and outlives a
 * single world, so the fixture clears it before and after every test.
 */
#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "scenes/hud/FlightHud.hpp"
#include "scenes/hud/HudInput.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// The flight controls with a bare plane (no physics needed to see which
// handlers the controls call).
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        JoyStick::inputVector = {};
        world.store();
        // The lambda captures the fixture and fills hud and plane while the scene loads, so
        // neither may be used before this call.
        world.LoadScenes({{"Hud", [this](Scene&) {
                               hud = FlightHud::Build(nullptr);
                               Entity* p = Entity::Create("Plane");
                               // With gravity off, a fall cannot add to the plane's velocity. The
                               // speed label test depends on this, as it expects exactly 50 one
                               // frame after setting the velocity.
                               p->AddComponent<Rigidbody>()->useGravity = false;
                               plane = p->AddComponent<AirplaneControl>();
                           }}});
        world.Frame();
    }
    void TearDown() override { JoyStick::inputVector = {}; }

    // Sends one half of a tap, a press or a release, by pointer 1 at the button's centre, and runs
    // one frame to deliver it. A call with true needs a later call with false, or the pointer
    // stays down for the rest of the test.
    void Tap(Button* b, bool down) {
        Input::QueuePointer({down ? PointerPhase::Down : PointerPhase::Up, 1, b->rectTransform()->ScreenCenter()});
        world.Frame();
    }

    // Declared before the pointers that refer into its scene, so it is destroyed after them.
    TestWorld world;
    FlightHud hud;
    AirplaneControl* plane = nullptr;
};

TEST_F(HudTest, Build_PutsEveryControlWhereTheDriverLooks) {
    for (const char* path : {"Canvas/Controls/JoyStick", "Canvas/Controls/JoyStick/Knob", "Canvas/Controls/Throttle",
                             "Canvas/Controls/TurnLeft", "Canvas/Controls/TurnRight", "Canvas/Controls/Land",
                             "Canvas/Controls/Engine", "Canvas/Controls/Gear", "Canvas/Controls/Brake",
                             "Canvas/Controls/2x", "Canvas/Controls/SpeedMeter", "Canvas/Controls/SpeedLabel",
                             "Canvas/Controls/BrakeHint"})
        EXPECT_TRUE(Entity::Find(path)) << path;
    EXPECT_FLOAT_EQ(hud.throttle->minValue, 0);
    EXPECT_FLOAT_EQ(hud.throttle->maxValue, 1);
    EXPECT_FLOAT_EQ(hud.throttle->value(), 0);
    // The hint was found by its path above although it is inactive, so the lookup reaches hidden
    // entities too.
    EXPECT_FALSE(hud.brakeHint->activeSelf());
    // ForPlane gives the plane its own view of the same controls. The pointers must be identical,
    // or the plane would listen to controls that are not on the screen.
    PlaneHud wiring = hud.ForPlane();
    EXPECT_EQ(wiring.throttle, hud.throttle);
    EXPECT_EQ(wiring.landingGearButton, hud.gear);
    EXPECT_EQ(wiring.brakeButton, hud.brake);
    EXPECT_EQ(wiring.speedoMeter, hud.speedoMeter);
}

TEST_F(HudTest, OnScreenButtons_HoldTheirVirtualButtonsAndCallThePlanesHandlers) {
    // The table holds pointers to members, because the buttons themselves belong to the hud that
    // is built afresh for each test. They are resolved with hud.*h.button inside the loop.
    const struct {
        Button* FlightHud::*button;
        const char* virtualName;
    } holds[] = {{&FlightHud::engine, "TurnOn"}, {&FlightHud::gear, "LandingGear"}, {&FlightHud::brake, "Brake"},
                 {&FlightHud::doubleThrust, "2x"}};
    for (const auto& h : holds) {
        Tap(hud.*h.button, true);
        world.Frame();  // button changes show from the next frame
        EXPECT_TRUE(VirtualInput::GetButton(h.virtualName)) << h.virtualName;
        Tap(hud.*h.button, false);
        world.Frame();
        EXPECT_FALSE(VirtualInput::GetButton(h.virtualName)) << h.virtualName;
    }
    // The turn and land buttons are judged by the plane's own flags, right after the single frame
    // that Tap runs, with no second frame as for the virtual buttons above.
    Tap(hud.turnLeft, true);
    EXPECT_TRUE(plane->left);
    Tap(hud.turnLeft, false);
    EXPECT_FALSE(plane->left);
    Tap(hud.turnRight, true);
    EXPECT_TRUE(plane->right);
    Tap(hud.turnRight, false);
    EXPECT_FALSE(plane->right);
    Tap(hud.land, true);
    EXPECT_TRUE(plane->landing);
    Tap(hud.land, false);
    EXPECT_FALSE(plane->landing);
}

TEST_F(HudTest, VirtualTurnAndLandButtons_ActLikeTheirOnScreenButtons) {
    VirtualInput::SetButtonDown("TurnLeft");
    world.Frame();
    EXPECT_TRUE(plane->left);
    // Left is still held here, so this press must not take over or set both flags at once.
    VirtualInput::SetButtonDown("TurnRight");
    world.Frame();
    EXPECT_FALSE(plane->right) << "the first turn button held stays in force";
    // The later button goes up first, and both changes fall before the same frame, so right never
    // becomes the only one held in a frame.
    VirtualInput::SetButtonUp("TurnRight");
    VirtualInput::SetButtonUp("TurnLeft");
    world.Frame();
    EXPECT_FALSE(plane->left);
    VirtualInput::SetButtonDown("Land");
    world.Frame();
    EXPECT_TRUE(plane->landing);
    VirtualInput::SetButtonUp("Land");
    world.Frame();
    EXPECT_FALSE(plane->landing);
}

TEST_F(HudTest, ThrottleAxis_MovesTheSliderAtItsRateWithinItsRange) {
    VirtualInput::SetAxis("Throttle", 1);
    world.Frames(60);  // one second
    // The axis is at 1 for one second, so the slider should have gone from 0 to about the rate
    // itself. The tolerance leaves room for a frame more or less.
    EXPECT_NEAR(hud.throttle->value(), hud.input->throttleRate, 0.02f);
    // Three seconds in all push the slider to its end. The exact 1 below shows that it stops at
    // its maximum instead of running past it.
    world.Frames(120);
    EXPECT_FLOAT_EQ(hud.throttle->value(), 1);
    // Half deflection the other way must take off half the rate in a second, which shows that the
    // axis scales the speed and is not just read as a direction.
    VirtualInput::SetAxis("Throttle", -0.5f);
    world.Frames(60);
    EXPECT_NEAR(hud.throttle->value(), 1 - 0.5f * hud.input->throttleRate, 0.02f);
    VirtualInput::SetAxis("Throttle", 0);
    float held = hud.throttle->value();
    world.Frames(30);
    EXPECT_FLOAT_EQ(hud.throttle->value(), held) << "a centred axis leaves the throttle where it is";
}

TEST_F(HudTest, StickAxes_SteerTheStickUntilAFingerTakesIt) {
    VirtualInput::SetAxis("Horizontal", 0.5f);
    VirtualInput::SetAxis("Vertical", -1);
    world.Frame();
    // The axes give (0.5, -1), whose length is sqrt(1.25), about 1.118. Dividing by it gives about
    // (0.447, -0.894), so the direction is kept and only the length is cut to 1.
    EXPECT_FLOAT_EQ(JoyStick::inputVector.x, 0.5f / std::sqrt(1.25f)) << "kept within length 1";
    EXPECT_FLOAT_EQ(JoyStick::inputVector.y, -1 / std::sqrt(1.25f));
    VirtualInput::SetAxis("Horizontal", 0);
    VirtualInput::SetAxis("Vertical", 0);
    world.Frame();
    EXPECT_EQ(JoyStick::inputVector, (Vector2{0, 0})) << "let go, the stick centres";

    // A finger right of the stick's middle, while the keys hold it up.
    VirtualInput::SetAxis("Vertical", 1);
    RectTransform* bg = hud.stick->entity().GetComponent<RectTransform>();
    Vector2 centre = bg->ScreenCenter();
    // The finger lands 40 to the right at the height of the centre, so it asks for x alone. Any y
    // left in the vector would have come from the axis that is still held at 1.
    Input::QueuePointer({PointerPhase::Down, 2, centre + Vector2{40, 0}});
    world.Frame();
    world.Frame();
    EXPECT_GT(JoyStick::inputVector.x, 0.1f);
    EXPECT_FLOAT_EQ(JoyStick::inputVector.y, 0) << "the finger wins over the keys";
    Input::QueuePointer({PointerPhase::Up, 2, centre + Vector2{40, 0}});
    world.Frame();
    world.Frame();
    // The vertical axis was never let go, so it takes effect again without being set a second
    // time.
    EXPECT_EQ(JoyStick::inputVector, (Vector2{0, 1})) << "with the finger gone the keys steer again";
    VirtualInput::SetAxis("Vertical", 0);
}

TEST_F(HudTest, SpeedLabel_ShowsThePlanesSpeedWithoutALevel) {
    // The components give sqrt(30*30 + 40*40) = 50, so the label has to show the length of the
    // velocity and not one of its parts.
    plane->rigBody->SetVelocity({30, 0, 40});
    world.Frame();
    EXPECT_EQ(hud.speedLabel->text, "50");
}

}  // namespace
}  // namespace sky
