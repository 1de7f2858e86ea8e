#pragma once
#include "engine/math/Color.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace sky {

// Something drawn in a rectangle (an Image or a Text). Only an active,
// enabled graphic with raycastTarget takes rays, and it takes them over its
// whole rectangle.
class Graphic : public UiBehaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // A multiplier set by the selectable that uses this graphic (pressed or
    // disabled look); white otherwise.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // Product of the alphas of the enabled canvas groups above (and on) this entity.
    float groupAlpha() const;
    // What is drawn: colour × tint, alpha also × groupAlpha().
    Color EffectiveColor() const;

private:
    Color tint_ = Color::white();
};

}  // namespace sky
