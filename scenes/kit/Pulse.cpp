/*
 * Breathes an image's size and alpha around base values taken at the first enabling; without a
 * rect it stays idle.
 */
#include "scenes/kit/Pulse.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace sky {

void Pulse::OnEnable() {
    if (!image) image = GetComponent<Image>();
    auto* rect = GetComponent<RectTransform>();
    // Taken once: a second enabling may find the box swollen mid-breath, and using that as the
    // base would make it grow with every showing.
    if (!based_ && rect) {
        baseSize_ = rect->sizeDelta;
        baseAlpha_ = image ? image->color.a : 1.0f;
        based_ = true;
    }
    // Each showing starts from a quiet glow.
    phase_ = 0;
}

void Pulse::LateUpdate() {
    if (!based_ || !(period > 0)) return;
    phase_ = std::fmod(phase_ + Time::unscaledDeltaTime / period, 1.0f);
    // With the defaults, half a period in gives breath 1: a 100-unit box reaches 118 at full
    // alpha.
    const float breath = 0.5f - 0.5f * std::cos(phase_ * 6.2831853f);  // 0 → 1 → 0
    if (auto* rect = GetComponent<RectTransform>()) rect->sizeDelta = baseSize_ * (1.0f + grow * breath);
    if (image) image->color.a = baseAlpha_ * (minAlpha + (1.0f - minAlpha) * breath);
}

}  // namespace sky
