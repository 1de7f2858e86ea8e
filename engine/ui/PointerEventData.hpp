#pragma once
#include "engine/math/Vector2.hpp"

namespace sky {

class Camera;
class Entity;

// What a pointer handler is told: one finger or the mouse, in screen pixels
// with y up from the bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;          // movement since this pointer's previous event
    Vector2 pressPosition;  // where the current press began
    // The entity that took the press (a down handler, else a click handler).
    Entity* pointerPress = nullptr;
    // The raycast target hit when the press began.
    Entity* rawPointerPress = nullptr;
    // The entity that receives drag events for this press.
    Entity* pointerDrag = nullptr;
    // The raycast target under the pointer at this event.
    Entity* pointerCurrentRaycast = nullptr;
    Entity* pointerEnter = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    // Canvases here are screen overlays, so no camera is involved; kept so
    // handlers can pass it on to RectTransformUtility like any other caller.
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;
};

}  // namespace sky
