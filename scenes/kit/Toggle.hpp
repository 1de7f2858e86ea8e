#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Signal.hpp"

namespace sky {

class Button;
class Image;
class RectTransform;

// An on/off switch: a click on its button flips it (only when the button
// would take the click: not locked, not hidden), the knob slides to the side
// that is on and the track takes the on or off colour.
class Toggle final : public Component {
public:
    Button* button = nullptr;
    Image* track = nullptr;
    RectTransform* knob = nullptr;
    Color offColor, onColor;
    float knobMargin = 8;  // canvas units between the knob and the end of the track

    Signal<bool> onValueChanged;

    bool isOn() const { return on_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // Makes a click on the button flip the switch (the kit calls it when it builds one).
    void Bind();

    std::string TypeName() const override { return "Toggle"; }
    std::string DebugInfo() const override { return on_ ? "on" : "off"; }

private:
    void Show();
    bool on_ = false;
};

}  // namespace sky
