#include "scenes/hud/HudInput.hpp"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RectTransformUtility.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "game/level/GamePlayReferences.hpp"

namespace sky {

namespace {

// Each control key and the control (a child of the HUD's controls) it stands for.
struct ControlKey {
    const char* key;
    const char* control;
};
constexpr ControlKey kControlKeyTable[] = {
    {"TurnOn", "Engine"},     {"LandingGear", "Gear"},    {"Brake", "Brake"}, {"2x", "2x"},
    {"TurnLeft", "TurnLeft"}, {"TurnRight", "TurnRight"}, {"Land", "Land"},
};

// Touches take the lowest free id from 1 and the mouse is 0; the keys'
// fingers stay well clear of both.
constexpr int kFirstKeyFinger = 100;

// Whether a finger put down there would meet the control and not a panel
// over it or nothing at all.
bool Reaches(const Entity* control, Vector2 at) {
    if (!control || !control->activeInHierarchy()) return false;
    const Entity* top = EventSystem::Current().Raycast(at);
    return top && top->IsChildOf(*control);
}

}  // namespace

AirplaneControl* HudInput::Plane() {
    if (AirplaneControl* p = plane.get()) return p;
    // A plane comes and goes (spawned by a level, destroyed after sinking);
    // looking for one twice a second is plenty and costs nothing per frame.
    if (Time::unscaledTime >= nextSearch_) {
        nextSearch_ = Time::unscaledTime + 0.5f;
        plane = Entity::FindByType<AirplaneControl>();
    }
    return plane.get();
}

void HudInput::Update() {
    PressControlsForKeys();
    AirplaneControl* p = Plane();
    if (p) {
        if (VirtualInput::GetButtonDown("TurnLeft")) p->RotateLeft();
        if (VirtualInput::GetButtonUp("TurnLeft")) p->StopRotation(false);
        if (VirtualInput::GetButtonDown("TurnRight")) p->RotateRight();
        if (VirtualInput::GetButtonUp("TurnRight")) p->StopRotation(true);
        if (VirtualInput::GetButtonDown("Land")) p->StartLanding();
        if (VirtualInput::GetButtonUp("Land")) p->StopLanding();
    }
    float rate = VirtualInput::GetAxis("Throttle");
    if (throttle && std::fabs(rate) > 1e-4f)
        throttle->SetValue(throttle->value() + Mathf::Clamp(rate, -1.0f, 1.0f) * throttleRate * Time::unscaledDeltaTime);
    DriveStick();
    // The level's references show the speed when there are any.
    if (speedLabel && p && p->rigBody && !GamePlayReferences::Instance)
        speedLabel->text = std::to_string(static_cast<long long>(p->rigBody->velocity().magnitude()));
}

void HudInput::PressControlsForKeys() {
    static_assert(std::size(kControlKeyTable) == kControlKeys);
    for (int i = 0; i < kControlKeys; ++i) {
        const ControlKey& k = kControlKeyTable[i];
        const int finger = kFirstKeyFinger + i;
        // A tap shorter than a frame brings both; the finger goes down and up in turn.
        if (VirtualInput::GetControlKeyDown(k.key) && !keyFingerDown_[i]) {
            const Entity* control = entity().FindChild(k.control);
            Vector2 at;
            if (control && RectTransformUtility::ScreenCenterOf(control, at) && Reaches(control, at)) {
                Input::QueuePointer({PointerPhase::Down, finger, at});
                keyFingerDown_[i] = true;
                keyFingerAt_[i] = at;
            }
        }
        if (VirtualInput::GetControlKeyUp(k.key) && keyFingerDown_[i]) {
            Input::QueuePointer({PointerPhase::Up, finger, keyFingerAt_[i]});
            keyFingerDown_[i] = false;
        }
    }
}

void HudInput::OnDisable() {
    // A held key's finger must not stay on a control the HUD no longer watches.
    for (int i = 0; i < kControlKeys; ++i) {
        if (!keyFingerDown_[i]) continue;
        Input::QueuePointer({PointerPhase::Up, kFirstKeyFinger + i, keyFingerAt_[i]});
        keyFingerDown_[i] = false;
    }
}

void HudInput::DriveStick() {
    Vector2& v = JoyStick::inputVector;
    // A finger on the stick wins: it is on when the stick moved to something
    // this component did not write, and off once the stick is back at rest.
    if (fingerOnStick_) {
        if (v.x == 0 && v.y == 0) fingerOnStick_ = false;
        else return;
    } else if ((drivingStick_ && (v.x != written_.x || v.y != written_.y)) ||
               (!drivingStick_ && (v.x != 0 || v.y != 0))) {
        fingerOnStick_ = true;
        drivingStick_ = false;
        return;
    }
    Vector2 axes{Mathf::Clamp(VirtualInput::GetAxis("Horizontal"), -1.0f, 1.0f),
                 Mathf::Clamp(VirtualInput::GetAxis("Vertical"), -1.0f, 1.0f)};
    float length = std::sqrt(axes.x * axes.x + axes.y * axes.y);
    if (length > 1) axes = Vector2{axes.x / length, axes.y / length};
    if (length < 1e-4f && !drivingStick_) return;
    drivingStick_ = length >= 1e-4f;
    v = drivingStick_ ? axes : Vector2{};
    written_ = v;
    // The knob shows where the keys hold the stick, as a finger would.
    if (stick && stick->bgIMG && stick->stickIMG)
        if (RectTransform* bg = stick->bgIMG->rectTransform())
            if (RectTransform* knob = stick->stickIMG->rectTransform()) {
                Rect r = bg->rect();
                knob->anchoredPosition = Vector2{v.x * r.width / 3, v.y * r.height / 3};
            }
}

std::string HudInput::DebugInfo() const {
    return fmt::format("plane={} stick={}", plane.get() ? "found" : "none",
                       fingerOnStick_ ? "finger" : (drivingStick_ ? "axes" : "rest"));
}

}  // namespace sky
