#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/OverlayLabel.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace sky {

class Canvas;
class Entity;
class Selectable;

// How the focused widget is outlined: a bright band with a dark edge, so it
// reads on light and dark buttons alike. Sizes in canvas units.
struct FocusRingStyle {
    Color color{1, 0.82f, 0.25f, 1};
    Color edge{0.1f, 0.07f, 0.01f, 0.9f};
    float width = 7;
    float edgeWidth = 3;
    float gap = 6;  // between the widget and the band
};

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
//
// Keys and pads move a focus over the same widgets. It starts on nothing;
// the first arrow, d-pad push or Enter shows it on the screen's most
// prominent widget, and later ones move it to the nearest widget that way.
// Only a widget a finger could press takes it: active, interactable, shown
// and not covered where a tap would land, so an open panel's backdrop keeps
// the focus inside the panel. Enter or the pad's A presses the focused
// button through the same handlers as a tap; left and right move a focused
// slider. The pad's B is the Back key (Escape). Flight controls in reach (the
// selectables left out of navigation) keep the arrows, which steer, and the
// pad's buttons to themselves: there only Enter shows the focus and presses.
// The mouse or a touch hides the focus; a scene switch forgets it.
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

    // The focused widget, or null.
    Selectable* focused() const;
    // The focus shows (keys or a pad in use since the last mouse or touch).
    bool focusVisible() const { return focusVisible_ && focused(); }
    // Focuses the widget and shows the focus; false, with the reason in
    // `why`, when it cannot take the focus now.
    bool SetFocus(Selectable* s, std::string* why = nullptr);
    void ClearFocus();
    // Why the widget cannot take the focus now; empty when it can.
    std::string WhyNotFocusable(const Selectable& s) const;

    FocusRingStyle focusRing;
    float repeatDelay = 0.45f;     // real seconds a held direction waits before it repeats
    float repeatInterval = 0.12f;  // then between repeats
    float stickThreshold = 0.5f;   // stick travel that counts as a push

    void OnInput() override;
    void OnSceneUnloading(Scene& scene) override;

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

    enum class Move { None, Up, Down, Left, Right };
    void Navigate();
    // The direction held or pressed this frame, by the arrows and/or the pad.
    Move HeldMove(bool arrows, bool pad) const;
    template <class KeyQuery, class PadQuery>
    static Move DirectionFrom(bool arrows, bool pad, KeyQuery key, PadQuery button);
    Move PressedMove(bool arrows, bool pad) const;
    void Refocus();
    void Step(Move m);
    void Submit();
    bool FlightControlsInReach() const;
    std::vector<Selectable*> Focusable() const;
    Selectable* FocusStart() const;

    Handle<Selectable> focused_;
    bool focusVisible_ = false;
    Move heldMove_ = Move::None;
    double nextRepeat_ = 0;
    double nextRefocus_ = 0;

    std::vector<PointerState> pointers_;
    mutable std::vector<CanvasEntry> canvases_;
    unsigned long nextOrder_ = 0;
    std::vector<OverlayLabel::Item> overlay_;
};

}  // namespace sky
