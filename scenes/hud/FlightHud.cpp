#include "scenes/hud/FlightHud.hpp"

#include <string>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "scenes/hud/HudInput.hpp"
#include "scenes/hud/Layout.hpp"

namespace sky {
namespace {

constexpr Color kPanel{0.08f, 0.12f, 0.18f, 0.55f};
constexpr Color kLight{1, 1, 1, 0.85f};


Image* Shape(Entity& e, SpriteShape shape, Color color) {
    auto* img = e.AddComponent<Image>();
    img->shape = shape;
    img->color = color;
    return img;
}

Text* Label(Entity& parent, const std::string& text, int size, TextAnchor align = TextAnchor::MiddleCenter) {
    Entity* e = Entity::Create("Label", &parent);
    e->AddComponent<RectTransform>()->StretchToParent();
    auto* t = e->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->bold = true;
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(Entity& parent, const char* name, const std::string& caption, Vector2 anchor, Vector2 at,
                   Vector2 size) {
    Entity* e = Entity::Create(name, &parent);
    Place(*e, anchor, at, size);
    Shape(*e, SpriteShape::RoundedRectangle, kPanel)->cornerRadius = 22;
    Label(*e, caption, 34);
    return e->AddComponent<Button>();
}

// A button that holds a virtual button of the flight model down while pressed.
Button* HoldButton(Entity& parent, const char* name, const char* virtualName, const std::string& caption,
                   Vector2 anchor, Vector2 at, Vector2 size) {
    Button* b = MakeButton(parent, name, caption, anchor, at, size);
    std::string v = virtualName;
    b->onPress.AddListener([v] { VirtualInput::SetButtonDown(v); });
    b->onRelease.AddListener([v] { VirtualInput::SetButtonUp(v); });
    return b;
}

}  // namespace

FlightHud FlightHud::Build(Entity* parent) {
    FlightHud h;
    Entity* canvasEntity = Entity::Create("Canvas", parent);
    canvasEntity->AddComponent<RectTransform>();
    h.canvas = canvasEntity->AddComponent<Canvas>();
    h.controls = Entity::Create("Controls", canvasEntity);
    h.controls->AddComponent<RectTransform>()->StretchToParent();
    Entity& c = *h.controls;

    // The stick, bottom left; JoyStick takes its background and its first
    // child's image when it wakes.
    Entity* stickBg = Entity::Create("JoyStick", &c);
    Place(*stickBg, {0, 0}, {270, 270}, {320, 320});
    Shape(*stickBg, SpriteShape::Circle, kPanel);
    Entity* knob = Entity::Create("Knob", stickBg);
    Place(*knob, {0.5f, 0.5f}, {0, 0}, {130, 130});
    Shape(*knob, SpriteShape::Circle, kLight)->raycastTarget = false;
    h.stick = stickBg->AddComponent<JoyStick>();

    // The throttle, bottom right, pushed up for more power.
    Entity* th = Entity::Create("Throttle", &c);
    Place(*th, {1, 0}, {-120, 330}, {100, 460});
    Shape(*th, SpriteShape::RoundedRectangle, kPanel)->cornerRadius = 30;
    Entity* fillArea = Entity::Create("Fill Area", th);
    auto* fa = fillArea->AddComponent<RectTransform>();
    fa->StretchToParent();
    fa->sizeDelta = {-30, -30};
    Entity* fill = Entity::Create("Fill", fillArea);
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->StretchToParent();
    Shape(*fill, SpriteShape::RoundedRectangle, Color{0.35f, 0.8f, 1, 0.8f})->raycastTarget = false;
    Entity* handleArea = Entity::Create("Handle Slide Area", th);
    auto* ha = handleArea->AddComponent<RectTransform>();
    ha->StretchToParent();
    ha->sizeDelta = {0, -60};
    Entity* handle = Entity::Create("Handle", handleArea);
    auto* handleRect = Place(*handle, {0.5f, 0}, {0, 0}, {130, 60});
    Shape(*handle, SpriteShape::RoundedRectangle, kLight)->raycastTarget = false;
    h.throttle = th->AddComponent<Slider>();
    h.throttle->direction = Slider::Direction::BottomToTop;
    h.throttle->minValue = 0;
    h.throttle->maxValue = 1;
    h.throttle->fillRect = fillRect;
    h.throttle->handleRect = handleRect;
    h.throttle->SetValueWithoutNotify(0);
    Label(*th, "THR", 26, TextAnchor::UpperCenter);

    // Turn buttons either side of the bottom middle, the landing button by the throttle.
    h.turnLeft = MakeButton(c, "TurnLeft", "<", {0.5f, 0}, {-150, 110}, {180, 130});
    h.turnRight = MakeButton(c, "TurnRight", ">", {0.5f, 0}, {150, 110}, {180, 130});
    h.land = MakeButton(c, "Land", "LAND", {1, 0}, {-340, 110}, {200, 120});

    // The engine, gear, brake and 2x buttons in a column on the right.
    h.doubleThrust = HoldButton(c, "2x", "2x", "2X", {1, 1}, {-340, -150}, {220, 100});
    h.engine = HoldButton(c, "Engine", "TurnOn", "ENGINE", {1, 1}, {-340, -270}, {220, 100});
    h.gear = HoldButton(c, "Gear", "LandingGear", "GEAR", {1, 1}, {-340, -390}, {220, 100});
    h.brake = HoldButton(c, "Brake", "Brake", "BRAKE", {1, 1}, {-340, -510}, {220, 100});

    // The radial speed meter, top left, with the speed in its middle.
    Entity* meter = Entity::Create("SpeedMeter", &c);
    Place(*meter, {0, 1}, {190, -190}, {280, 280});
    Shape(*meter, SpriteShape::Ring, kPanel)->raycastTarget = false;
    Entity* meterFill = Entity::Create("Fill", meter);
    meterFill->AddComponent<RectTransform>()->StretchToParent();
    h.speedoMeter = Shape(*meterFill, SpriteShape::Ring, Color::white());
    h.speedoMeter->type = ImageType::Filled;
    h.speedoMeter->fillMethod = FillMethod::Radial360;
    h.speedoMeter->fillOrigin = static_cast<int>(Origin360::Bottom);
    h.speedoMeter->SetFillAmount(0);
    h.speedoMeter->raycastTarget = false;
    Entity* speed = Entity::Create("SpeedLabel", &c);
    Place(*speed, {0, 1}, {190, -190}, {200, 90});
    h.speedLabel = speed->AddComponent<Text>();
    h.speedLabel->text = "0";
    h.speedLabel->fontSize = 64;
    h.speedLabel->bold = true;
    h.speedLabel->alignment = TextAnchor::MiddleCenter;
    h.speedLabel->raycastTarget = false;

    h.brakeHint = Entity::Create("BrakeHint", &c);
    Place(*h.brakeHint, {0.5f, 0.5f}, {0, 180}, {700, 120});
    Shape(*h.brakeHint, SpriteShape::RoundedRectangle, kPanel)->raycastTarget = false;
    Label(*h.brakeHint, "PRESS BRAKE TO STOP", 44);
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
