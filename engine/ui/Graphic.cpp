/*
 * Multiplies colour by tint, then fades alpha alone by the canvas group state.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/ui/detail/UiLayout.hpp"

namespace sky {

float Graphic::groupAlpha() const { return detail::GroupStateOf(entity()).alpha; }

Color Graphic::EffectiveColor() const {
    Color c = color * tint_;
    c.a *= groupAlpha();
    return c;
}

}  // namespace sky
