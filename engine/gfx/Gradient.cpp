/*
 * Keeps colour keys sorted by time and finds a colour by walking to the first key at or after t.
 */
#include "engine/gfx/Gradient.hpp"

#include <algorithm>
#include <utility>

namespace sky {

void Gradient::SetKeys(std::vector<Key> keys) {
    // Keys with equal times keep their given order, which makes a hard step between their colours.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::white();
    if (t <= keys_.front().time) return keys_.front().color;
    for (std::size_t i = 1; i < keys_.size(); ++i)
        if (t <= keys_[i].time) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 blend by 0.25.
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    return keys_.back().color;
}

}  // namespace sky
