/*
 * Polls a slider after each frame's updates and writes its formatted value into a label, so no
 * listener is needed.
 */
#include "scenes/kit/SliderLabel.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace sky {

std::string SliderLabel::Format::operator()(float value) const {
    return fmt::format("{}{}{}", prefix, static_cast<long>(std::lround(value * factor)), suffix);
}

void SliderLabel::Start() { LateUpdate(); }

void SliderLabel::LateUpdate() {
    if (!slider || !text) return;
    std::string shown = format(slider->value());
    // Assigns just on a change, leaving an unchanged label alone.
    if (shown != text->text) text->text = std::move(shown);
}

}  // namespace sky
