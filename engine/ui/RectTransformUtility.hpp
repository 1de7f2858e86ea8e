#pragma once
#include "engine/math/Vector2.hpp"

namespace sky {

class Camera;
class Entity;
class RectTransform;

// Screen-point helpers for interface rectangles. Canvases are screen
// overlays, so the camera arguments are accepted and not needed.
class RectTransformUtility {
public:
    // The screen point as a point of the rectangle's local space (pivot at
    // the origin, canvas units). False, with `localPoint` untouched, when it
    // cannot convert: no rectangle, no canvas above it, or a rectangle scaled
    // to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint) {
        return ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, localPoint);
    }
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    // Where a tap on the entity's rectangle lands; false when it has no laid-out rectangle.
    static bool ScreenCenterOf(const Entity* entity, Vector2& screenPoint);
};

}  // namespace sky
