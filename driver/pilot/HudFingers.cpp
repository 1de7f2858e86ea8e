#include "driver/pilot/HudFingers.hpp"

#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RectTransformUtility.hpp"
#include "engine/ui/Slider.hpp"
#include "game/aircraft/JoyStick.hpp"

namespace sky::driver {
namespace {

// Finger ids: the mouse is 0, so the pilot's fingers start at 1.
constexpr int kStickFinger = 1;
constexpr int kThrottleFinger = 2;
constexpr int kTapFinger = 3;
constexpr int kFirstHoldFinger = 4;

constexpr const char* kHoldNames[] = {"TurnLeft", "TurnRight", "Land", "Brake"};

void Queue(PointerPhase phase, int finger, Vector2 at) { Input::QueuePointer({phase, finger, at}); }

// Whether a finger put down there would meet the widget: a panel over the
// controls (the story at the start, an outcome panel) takes the touch
// instead, and a press that missed would leave the finger useless.
bool Reaches(const Entity* widget, Vector2 at) {
    if (!widget || !widget->activeInHierarchy()) return false;
    const Entity* top = EventSystem::Current().Raycast(at);
    return top && top->IsChildOf(*widget);
}

}  // namespace

bool HudFingers::Find() {
    if (found()) return true;
    JoyStick* stick = Entity::FindByType<JoyStick>();
    if (!stick || !stick->entity().parent()) return false;
    stick_ = stick;
    controls_ = stick->entity().parent();
    Entity* throttle = Control("Throttle");
    throttle_ = throttle ? throttle->GetComponent<Slider>() : nullptr;
    held_ = {};
    stickDown_ = false;
    return true;
}

Entity* HudFingers::Control(const char* name) const {
    Entity* controls = controls_.get();
    return controls ? controls->FindChild(name) : nullptr;
}

bool HudFingers::Tap(const Entity* widget) {
    Vector2 at;
    if (!widget || !RectTransformUtility::ScreenCenterOf(widget, at) || !Reaches(widget, at)) return false;
    Queue(PointerPhase::Down, kTapFinger, at);
    Queue(PointerPhase::Up, kTapFinger, at);
    return true;
}

bool HudFingers::TapEngine() { return Tap(Control("Engine")); }

void HudFingers::SetHeld(Hold button, bool down) {
    const int i = static_cast<int>(button);
    if (held_[i] == down) return;
    const int finger = kFirstHoldFinger + i;
    if (down) {
        Vector2 at;
        Entity* button = Control(kHoldNames[i]);
        if (!RectTransformUtility::ScreenCenterOf(button, at) || !Reaches(button, at)) return;
        heldAt_[i] = at;
        Queue(PointerPhase::Down, finger, at);
    } else {
        Queue(PointerPhase::Up, finger, heldAt_[i]);
    }
    held_[i] = down;
}

float HudFingers::throttle() const {
    const Slider* s = throttle_.get();
    return s ? s->value() : 0.0f;
}

void HudFingers::SetThrottle(float value) {
    Slider* s = throttle_.get();
    if (!s || std::fabs(s->value() - value) < 0.005f) return;
    Vector2 at = s->ScreenPointForValue(value);
    if (!Reaches(&s->entity(), at)) return;
    Queue(PointerPhase::Down, kThrottleFinger, at);
    Queue(PointerPhase::Up, kThrottleFinger, at);
}

// Where on screen the finger goes for a stick value: the stick reads twice
// the offset from its middle over its size, so the inverse is half the value
// times the size, turned into screen pixels by the canvas's scale.
bool HudFingers::StickPoint(Vector2 v, Vector2& screen) const {
    JoyStick* stick = stick_.get();
    RectTransform* rect = stick ? stick->entity().GetComponent<RectTransform>() : nullptr;
    Vector2 centre;
    if (!rect || !RectTransformUtility::ScreenCenterOf(&stick->entity(), centre)) return false;
    Vector2 atCentre, nearCentre;
    const Vector2 probe{100, 100};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, centre, atCentre) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, centre + probe, nearCentre))
        return false;
    const float sx = (nearCentre.x - atCentre.x) / probe.x, sy = (nearCentre.y - atCentre.y) / probe.y;
    if (sx == 0 || sy == 0) return false;
    const Rect r = rect->rect();
    const Vector2 local{v.x * r.width * 0.5f, v.y * r.height * 0.5f};
    screen = centre + Vector2{(local.x - atCentre.x) / sx, (local.y - atCentre.y) / sy};
    return true;
}

void HudFingers::SetStick(Vector2 v) {
    if (v.magnitude() > 1) v = v.normalized();
    if (v.magnitude() < 0.01f) {
        if (stickDown_) Queue(PointerPhase::Up, kStickFinger, stickAt_);
        stickDown_ = false;
        return;
    }
    Vector2 at;
    if (!StickPoint(v, at)) return;
    if (!stickDown_) {
        // The finger lands in the middle, where it surely meets the stick,
        // goes past the drag threshold and then to its place, so every later
        // move of it steers.
        Vector2 middle;
        if (!StickPoint({}, middle) || !Reaches(&stick_.get()->entity(), middle)) return;
        Queue(PointerPhase::Down, kStickFinger, middle);
        Queue(PointerPhase::Move, kStickFinger, middle + v.normalized() * 12.0f);
        Queue(PointerPhase::Move, kStickFinger, at);
        stickDown_ = true;
    } else if ((JoyStick::inputVector - stickWanted_).magnitude() > 0.05f) {
        // The stick did not follow (a panel came over it, or it was let go):
        // the finger comes off and lands again next time.
        Queue(PointerPhase::Up, kStickFinger, stickAt_);
        stickDown_ = false;
        return;
    } else if ((at - stickAt_).magnitude() > 0.25f) {
        Queue(PointerPhase::Move, kStickFinger, at);
    }
    stickWanted_ = v;
    stickAt_ = at;
}

void HudFingers::LiftAll() {
    SetStick({});
    for (int i = 0; i < static_cast<int>(Hold::Count); ++i) SetHeld(static_cast<Hold>(i), false);
}

}  // namespace sky::driver
