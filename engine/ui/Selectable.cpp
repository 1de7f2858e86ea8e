#include "engine/ui/Selectable.hpp"

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {

bool Selectable::IsInteractable() const { return interactable && detail::GroupStateOf(entity()).interactable; }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (targetGuard_.Check(targetGraphic)) targetGraphic->SetTint(Color::white());
}

// The state can change without any event reaching the widget (a game
// handler sets interactable, a canvas group above fades out), so the look
// is brought up to date once a frame.
void Selectable::LateUpdate() { RefreshTint(); }

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
    RefreshTint();
}

void Selectable::RefreshTint() {
    // A builder may add the graphic after the selectable.
    if (!targetGuard_.Check(targetGraphic)) targetGraphic = GetComponent<Graphic>();
    if (!targetGraphic) return;
    Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    targetGraphic->SetTint(c);
}

std::string Selectable::DebugInfo() const { return fmt::format("interactable={}", IsInteractable()); }

}  // namespace sky
