#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Slider;
class Text;

// Writes a slider's value into a label ("MUSIC 80%"), however the value was
// set: by the player, by code, or without notifying.
class SliderLabel final : public Component {
public:
    Slider* slider = nullptr;
    Text* text = nullptr;
    std::string prefix, suffix;
    float factor = 1;  // shown = value × factor, rounded to a whole number

    // The label as it reads for `value`.
    std::string Format(float value) const;

    void Start() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "SliderLabel"; }
};

}  // namespace sky
