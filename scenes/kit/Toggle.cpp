/*
 * Keeps an on/off state and redraws knob and track from it; SetIsOn notifies on a real change.
 */
#include "scenes/kit/Toggle.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace sky {

void Toggle::Bind() {
    if (!button) return;
    // The handle yields null once the switch is gone, so a late click does nothing.
    Handle<Toggle> self(this);
    button->onClick.AddListener([self] {
        if (Toggle* t = self.get()) t->SetIsOn(!t->isOn());
    });
    Show();
}

void Toggle::SetIsOn(bool on) {
    if (on == on_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    on_ = on;
    Show();
}

void Toggle::Show() {
    if (knob) {
        const float side = on_ ? 1.0f : 0.0f;
        // Moving the pivot too measures the margin from the knob's own edge.
        knob->anchorMin = knob->anchorMax = knob->pivot = {side, 0.5f};
        knob->anchoredPosition = {on_ ? -knobMargin : knobMargin, 0};
    }
    if (track) track->color = on_ ? onColor : offColor;
}

}  // namespace sky
