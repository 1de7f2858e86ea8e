#include "scenes/kit/SlideIn.hpp"

#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace sky {

SlideEdge SlideIn::EdgeFor(const RectTransform* rect) {
    if (!rect) return SlideEdge::Bottom;
    const Vector2 mid{(rect->anchorMin.x + rect->anchorMax.x) * 0.5f, (rect->anchorMin.y + rect->anchorMax.y) * 0.5f};
    const float dx = mid.x - 0.5f, dy = mid.y - 0.5f;
    // Only a panel clearly pinned to one side comes from it.
    if (std::abs(dx) < 0.2f && std::abs(dy) < 0.2f) return SlideEdge::Bottom;
    if (std::abs(dx) > std::abs(dy)) return dx < 0 ? SlideEdge::Left : SlideEdge::Right;
    return dy < 0 ? SlideEdge::Bottom : SlideEdge::Top;
}

}  // namespace sky
