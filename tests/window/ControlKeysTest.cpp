#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "platform/window/ControlMapper.hpp"
#include "scenes/hud/FlightHud.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// The keys and pad buttons of the desktop, through the mapper, on the flight
// HUD with a plane wired to its gear button: a key must do what a finger on
// the same on-screen button does, and nothing where a finger could not.
class ControlKeysTest : public ::testing::Test {
protected:
    void Load(bool retractableGear) {
        JoyStick::inputVector = {};
        world.LoadScenes({{"Hud", [this, retractableGear](Scene&) {
                               hud = FlightHud::Build(nullptr);
                               Entity* p = Entity::Create("Plane");
                               p->AddComponent<Rigidbody>()->useGravity = false;
                               plane = p->AddComponent<AirplaneControl>();
                               plane->retractableGear = retractableGear;
                               plane->landingGearButton = hud.gear;
                           }}});
        world.Frame();
    }
    void TearDown() override { JoyStick::inputVector = {}; }

    // What the window does each frame: the mapper, then the engine frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            mapper.Apply();
            world.Frame();
        }
    }

    TestWorld world;
    ControlMapper mapper;
    FlightHud hud;
    AirplaneControl* plane = nullptr;
};

// G (or the pad's X) on the gear: the trainer has no gear button, and on the
// ground the button is inert, so the gear stays put; in flight one press
// folds it and the next lowers it, a tap shorter than a frame included.
TEST_F(ControlKeysTest, GearKeyAndPadButton_ActOnlyWhereTheGearButtonTakesAFinger) {
    struct Case {
        const char* name;
        bool retractableGear;  // the trainer's is fixed
        bool inFlight;  // the button is interactable, as after take-off
        bool pad;
        bool toggles;
    };
    const Case cases[] = {
        {"trainer in flight", false, true, false, false},  {"trainer, pad", false, true, true, false},
        {"second plane on the ground", true, false, false, false}, {"on the ground, pad", true, false, true, false},
        {"second plane in flight", true, true, false, true},      {"in flight, pad", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.retractableGear);
        if (c.inFlight) hud.gear->interactable = true;
        auto press = [&](bool down) {
            if (c.pad) mapper.PadButtonChanged(0, PadButton::X, down);
            else mapper.KeyChanged(KeyCode::G, down);
        };
        ASSERT_TRUE(plane->isGearOpen);
        press(true);
        Frames(4);
        EXPECT_EQ(plane->isGearOpen, !c.toggles);
        press(false);
        Frames(4);
        EXPECT_EQ(plane->isGearOpen, !c.toggles) << "the release does not toggle";
        press(true);
        press(false);
        Frames(4);
        EXPECT_TRUE(plane->isGearOpen) << "a quick tap toggles back only where the first press did";
        EXPECT_FALSE(VirtualInput::GetButton("LandingGear"));
    }
}

// Space and X hold the brake and the boost while their buttons take a finger:
// an inert brake (in the air) or a hidden boost button holds nothing.
TEST_F(ControlKeysTest, BrakeAndBoostKeys_HoldOnlyWhatTheirButtonsCanHold) {
    struct Case {
        const char* name;
        KeyCode key;
        const char* button;
        std::function<void(FlightHud&)> state;
        bool holds;
    };
    const Case cases[] = {
        {"brake", KeyCode::Space, "Brake", [](FlightHud&) {}, true},
        {"inert brake", KeyCode::Space, "Brake", [](FlightHud& h) { h.brake->interactable = false; }, false},
        {"boost", KeyCode::X, "2x", [](FlightHud&) {}, true},
        {"hidden boost", KeyCode::X, "2x", [](FlightHud& h) { h.doubleThrust->entity().SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(true);
        c.state(hud);
        mapper.KeyChanged(c.key, true);
        Frames(4);
        EXPECT_EQ(VirtualInput::GetButton(c.button), c.holds);
        mapper.KeyChanged(c.key, false);
        Frames(4);
        EXPECT_FALSE(VirtualInput::GetButton(c.button));
    }
}

}  // namespace
}  // namespace sky
