/*
 * Static conversions between screen points and a rectangle, built on the same detail::LayoutOf and
 * toScreen steps as the RectTransform queries. They accept null and report failure through the
 * return value, so a caller can pass on the result of a lookup unchecked.
 */
#include "engine/ui/RectTransformUtility.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera*, Vector2& localPoint) {
    if (!rect) return false;
    detail::NodeLayout l;
    if (!detail::LayoutOf(rect->entity(), l)) return false;
    return l.toScreen.Invert(screenPoint, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera*) {
    if (!rect) return false;
    detail::NodeLayout l;
    // Without a layout the test stops before Contains, so such a rectangle contains no point.
    return detail::LayoutOf(rect->entity(), l) && l.Contains(screenPoint);
}

bool RectTransformUtility::ScreenCenterOf(const Entity* entity, Vector2& screenPoint) {
    if (!entity) return false;
    // An entity without a RectTransform is turned away before the layout, and screenPoint is
    // written on success alone.
    const RectTransform* rt = detail::FindRectTransform(*entity);
    if (!rt) return false;
    detail::NodeLayout l;
    if (!detail::LayoutOf(*entity, l)) return false;
    screenPoint = l.toScreen.Apply(l.local.center());
    return true;
}

}  // namespace sky
