/*
 * Sets both anchors to one point, so the given size holds whatever the parent's size.
 */
#include "scenes/hud/Layout.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/RectTransform.hpp"

namespace sky {

RectTransform* Place(Entity& e, Vector2 anchor, Vector2 at, Vector2 size) {
    auto* r = e.AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return r;
}

}  // namespace sky
