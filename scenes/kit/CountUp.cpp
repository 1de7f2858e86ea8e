/*
 * CountTo sets a start and a target, and LateUpdate moves the shown figure between them until they
 * match.
 */
#include "scenes/kit/CountUp.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"

namespace sky {

void CountUp::CountTo(int value) {
    from_ = shown_;
    target_ = value;
    elapsed_ = 0;
    // A zero duration lands at once, so LateUpdate never starts a count that divides by it.
    if (!(seconds > 0)) shown_ = target_;
    Write();
}

void CountUp::Jump(int value) {
    from_ = target_ = shown_ = value;
    Write();
}

void CountUp::LateUpdate() {
    if (!counting()) return;
    elapsed_ += Time::unscaledDeltaTime;
    const float t = elapsed_ / seconds;
    if (t >= 1) {
        shown_ = target_;
    } else {
        // Fast at first, slowing into the figure.
        const float eased = 1 - (1 - t) * (1 - t);
        // Halfway through the time, 0 to 100 already shows 75.
        shown_ = from_ + static_cast<int>(std::lround(static_cast<float>(target_ - from_) * eased));
    }
    Write();
}

void CountUp::Write() {
    if (text) text->text = fmt::format("{}{}{}", prefix, shown_, suffix);
}

std::string CountUp::DebugInfo() const { return fmt::format("shown={} target={}", shown_, target_); }

}  // namespace sky
