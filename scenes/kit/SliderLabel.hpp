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
    // How a value reads: prefix, value × factor rounded to a whole number, suffix.
    struct Format {
        std::string prefix, suffix;
        float factor = 1;
        std::string operator()(float value) const;
    };

    Slider* slider = nullptr;
    Text* text = nullptr;
    Format format;

    void Start() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "SliderLabel"; }
};

}  // namespace sky
