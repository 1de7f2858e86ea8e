#include "game/camera/TouchDrag.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace sky {

void TouchDrag::Update() {
    // A finger resting on the model holds it still, so the player can look.
    if (_isPressed || !Target) return;
    Target->Rotate(Vector3{0, kIdleDegreesPerSecond * Speed * Time::deltaTime, 0});
}

void TouchDrag::OnPointerDown(PointerEventData&) { _isPressed = true; }

void TouchDrag::OnPointerUp(PointerEventData&) { _isPressed = false; }

void TouchDrag::OnDrag(PointerEventData& e) {
    if (!Target) return;
    // Pixels times the frame time: the turntable's feel was tuned this way,
    // and at a lower frame rate the same drag turns the model further.
    Target->Rotate(Vector3{0, e.delta.x * Time::deltaTime * Speed, 0});
}

}  // namespace sky
