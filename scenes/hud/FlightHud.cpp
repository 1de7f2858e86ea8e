#include "scenes/hud/FlightHud.hpp"

#include <initializer_list>
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "game/presentation/FPSDisplay.hpp"
#include "scenes/hud/FrameProfileReadout.hpp"
#include "scenes/hud/FrameTimeToggle.hpp"
#include "scenes/hud/HudInput.hpp"
#include "scenes/kit/Kit.hpp"

namespace sky {
namespace {

// The flight controls' look: see-through glass with bold captions.
ButtonDef Control(const char* name, const std::string& caption, Vector2 anchor, Vector2 at, Vector2 size) {
    ButtonDef d;
    d.name = name;
    d.caption = caption;
    d.spot = Spot::At(anchor, at, size);
    d.paint = {SpriteShape::RoundedRectangle, Palette::controlGlass, 22, true};
    d.label.spot = Spot::Fill();
    d.label.size = TypeScale::control;
    return d;
}

// A button that holds a virtual button of the flight model down while pressed.
Button* HoldButton(Entity& parent, const char* name, const char* virtualName, const std::string& caption,
                   Vector2 anchor, Vector2 at, Vector2 size) {
    Button* b = Kit::Button(parent, Control(name, caption, anchor, at, size));
    std::string v = virtualName;
    b->onPress.AddListener([v] { VirtualInput::SetButtonDown(v); });
    b->onRelease.AddListener([v] { VirtualInput::SetButtonUp(v); });
    return b;
}

}  // namespace

FlightHud FlightHud::Build(Entity* parent) {
    FlightHud h;
    h.canvas = Kit::Layer(parent, "Canvas");
    h.controls = Kit::Group(h.canvas->entity(), "Controls");
    // The frame-time readout, off until F3 (or the stored setting) shows it;
    // on its own entity, so it stays when panels hide the controls.
    Entity* frameTime = Entity::Create("FrameTime", parent);
    auto* fps = frameTime->AddComponent<FPSDisplay>();
    fps->SetEnabled(false);
    auto* profile = frameTime->AddComponent<FrameProfileReadout>();
    profile->SetEnabled(false);
    auto* toggle = frameTime->AddComponent<FrameTimeToggle>();
    toggle->display = fps;
    toggle->profile = profile;
    Entity& c = *h.controls;

    // The stick, bottom left; JoyStick takes its background and its first
    // child's image when it wakes.
    Entity* stickBg = Kit::Box(c, {"JoyStick", Spot::At({0, 0}, {270, 270}, {320, 320}),
                                   {SpriteShape::Circle, Palette::controlGlass, 12, true}});
    Kit::Box(*stickBg, {"Knob", Spot::Centre({0, 0}, {130, 130}), {SpriteShape::Circle, Palette::knob, 12, false}});
    h.stick = stickBg->AddComponent<JoyStick>();

    // The throttle, bottom right, pushed up for more power.
    SliderDef throttle;
    throttle.name = "Throttle";
    throttle.spot = Spot::At({1, 0}, {-120, 330}, {100, 460});
    throttle.direction = Slider::Direction::BottomToTop;
    throttle.caption = "THR";
    h.throttle = Kit::MakeSlider(c, throttle).slider;

    // Turn buttons either side of the bottom middle, the landing button by the throttle.
    h.turnLeft = Kit::Button(c, Control("TurnLeft", "<", {0.5f, 0}, {-150, 110}, {180, 130}));
    h.turnRight = Kit::Button(c, Control("TurnRight", ">", {0.5f, 0}, {150, 110}, {180, 130}));
    h.land = Kit::Button(c, Control("Land", "LAND", {1, 0}, {-340, 110}, {200, 120}));

    // The engine, gear, brake and 2x buttons in a column on the right.
    h.doubleThrust = HoldButton(c, "2x", "2x", "2X", {1, 1}, {-340, -150}, {220, 100});
    h.engine = HoldButton(c, "Engine", "TurnOn", "ENGINE", {1, 1}, {-340, -270}, {220, 100});
    h.gear = HoldButton(c, "Gear", "LandingGear", "GEAR", {1, 1}, {-340, -390}, {220, 100});
    h.brake = HoldButton(c, "Brake", "Brake", "BRAKE", {1, 1}, {-340, -510}, {220, 100});

    // The radial speed meter, top left, with the speed in its middle.
    Entity* meter = Kit::Box(c, {"SpeedMeter", Spot::At({0, 1}, {190, -190}, {280, 280}),
                                 {SpriteShape::Ring, Palette::controlGlass, 12, false}});
    Entity* meterFill = Kit::Group(*meter, "Fill");
    h.speedoMeter = Kit::Paint(*meterFill, {SpriteShape::Ring, Palette::meterFill, 12, false});
    h.speedoMeter->type = ImageType::Filled;
    h.speedoMeter->fillMethod = FillMethod::Radial360;
    h.speedoMeter->fillOrigin = static_cast<int>(Origin360::Bottom);
    h.speedoMeter->SetFillAmount(0);
    h.speedLabel = Kit::Label(c, {"SpeedLabel", "0", Spot::At({0, 1}, {190, -190}, {200, 90}), TypeScale::title,
                                  TextAnchor::MiddleCenter, true, Palette::text});

    h.brakeHint = Kit::Box(c, {"BrakeHint", Spot::Centre({0, 180}, {700, 120}),
                               {SpriteShape::RoundedRectangle, Palette::controlGlass, 12, false}});
    Kit::Label(*h.brakeHint, {"Label", "PRESS BRAKE TO STOP", Spot::Fill(), TypeScale::prompt,
                              TextAnchor::MiddleCenter, true, Palette::text});
    h.brakeHint->SetActive(false);

    h.input = h.controls->AddComponent<HudInput>();
    h.input->throttle = h.throttle;
    h.input->stick = h.stick;
    h.input->speedLabel = h.speedLabel;

    // The turn and landing buttons call the plane's own press and release handlers.
    Handle<HudInput> input(h.input);
    auto onPlane = [input](void (*act)(AirplaneControl&)) {
        return [input, act] {
            if (HudInput* i = input.get())
                if (AirplaneControl* p = i->Plane()) act(*p);
        };
    };
    h.turnLeft->onPress.AddListener(onPlane([](AirplaneControl& p) { p.RotateLeft(); }));
    h.turnLeft->onRelease.AddListener(onPlane([](AirplaneControl& p) { p.StopRotation(false); }));
    h.turnRight->onPress.AddListener(onPlane([](AirplaneControl& p) { p.RotateRight(); }));
    h.turnRight->onRelease.AddListener(onPlane([](AirplaneControl& p) { p.StopRotation(true); }));
    h.land->onPress.AddListener(onPlane([](AirplaneControl& p) { p.StartLanding(); }));
    h.land->onRelease.AddListener(onPlane([](AirplaneControl& p) { p.StopLanding(); }));
    // Keys and pad buttons of their own fly these; the menu focus passes them by.
    for (Selectable* s : std::initializer_list<Selectable*>{h.throttle, h.turnLeft, h.turnRight, h.land, h.engine, h.gear,
                                                           h.brake, h.doubleThrust})
        s->navigable = false;
    return h;
}

PlaneHud FlightHud::ForPlane() const {
    PlaneHud p;
    p.throttle = throttle;
    p.speedoMeter = speedoMeter;
    p.landingGearButton = gear;
    p.brakeButton = brake;
    p.brakePrompt = brakeHint;
    return p;
}

}  // namespace sky
