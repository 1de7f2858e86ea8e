#include "engine/ui/Button.hpp"

namespace sky {

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    SetPressed(true);
    onPress.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
    // A button held down always hears its release, even if it became
    // non-interactable meanwhile: held controls must not stay stuck.
    if (!isPressed()) return;
    SetPressed(false);
    onRelease.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

std::string Button::TypeName() const { return "Button"; }

}  // namespace sky
