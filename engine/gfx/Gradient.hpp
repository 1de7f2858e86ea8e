#pragma once
#include <vector>

#include "engine/math/Color.hpp"

namespace sky {

// Colour (alpha included) along 0..1, blended linearly between keys. With no
// keys it is white; before the first key and after the last it holds them.
class Gradient {
public:
    struct Key {
        float time = 0;
        Color color = Color::white();
    };

    Gradient() = default;
    Gradient(Color from, Color to) { SetKeys({{0, from}, {1, to}}); }

    void SetKeys(std::vector<Key> keys);  // sorted by time here
    const std::vector<Key>& keys() const { return keys_; }
    Color Evaluate(float t) const;

private:
    std::vector<Key> keys_;
};

}  // namespace sky
