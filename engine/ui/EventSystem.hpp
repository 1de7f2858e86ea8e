#pragma once
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/OverlayLabel.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace sky {

class Canvas;
class Entity;

// Sends this frame's pointer events to the interface, in the order they
// happened. Each event goes to the topmost raycast target under the pointer:
// the canvas with the highest sortOrder first, and within a canvas later
// siblings over earlier ones and children over their parent. A press goes to
// the nearest entity at or above the target that handles it; the release
// goes back to that entity wherever the pointer is; a click needs the
// release over the same entity. A drag that moves past dragThreshold pixels
// goes to the nearest drag handler, and when that is another entity than the
// pressed one, the press is released without a click (a list scrolls instead
// of its button being clicked).
class EventSystem final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::UiEvents;
    // The current engine's event system, created on first use.
    static EventSystem& Current();

    float dragThreshold = 5;  // pixels

    // The topmost raycast target under a screen point, or null.
    Entity* Raycast(Vector2 screenPoint) const;
    // Whether a pointer that is down now is over a raycast target.
    bool IsPointerOverUi(int pointerId = 0) const;
    // The state of a pointer seen this run, or null.
    const PointerEventData* pointer(int pointerId) const;

    void OnInput() override;

    // Engine side.
    void Register(Canvas& canvas);
    void Unregister(const Canvas& canvas);
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    std::vector<OverlayLabel::Item>& overlayItems() { return overlay_; }

private:
    struct PointerState {
        PointerEventData data;
        Handle<Entity> press, rawPress, drag, enter;
        Vector2 lastPosition;
        bool down = false;
        bool seen = false;
    };
    struct CanvasEntry {
        Handle<Canvas> canvas;
        unsigned long order;
    };

    PointerState& StateOf(int id);
    void Fill(PointerState& s);
    void HandleDown(PointerState& s);
    void HandleMove(PointerState& s);
    void HandleUp(PointerState& s);
    void UpdateHover(PointerState& s, Entity* target);

    std::vector<PointerState> pointers_;
    mutable std::vector<CanvasEntry> canvases_;
    unsigned long nextOrder_ = 0;
    std::vector<OverlayLabel::Item> overlay_;
};

}  // namespace sky
