#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/math/Vector2.hpp"

namespace sky {

// Mouse and touch as the game's fingers: the left mouse button is finger 0,
// each touch gets the lowest free id from 1 while it lasts. Positions become
// drawable pixels with y up from the bottom-left. Moves between presses are
// merged, so a fast mouse costs one hit test per frame, not one per event.
class PointerMapper {
public:
    // The window in its own coordinates (points) and in drawable pixels;
    // they differ on HiDPI screens.
    void SetSizes(Vector2 windowPoints, Vector2 drawablePixels);

    // Window coordinates, y down from the top-left, as the window reports them.
    void MouseButton(bool down, float x, float y);
    void MouseMoved(float x, float y);
    // Touch positions normalised to the window (0..1, y down).
    void FingerDown(std::int64_t finger, float nx, float ny);
    void FingerMoved(std::int64_t finger, float nx, float ny);
    void FingerUp(std::int64_t finger, float nx, float ny);
    // Lifts every pointer that is down (focus lost mid-drag).
    void ReleaseAll();

    // Hands this frame's events to Input, in order.
    void Flush();

    int pointersDown() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalised(float nx, float ny) const;
    void Queue(PointerPhase phase, int id, Vector2 position);

    Vector2 window_{1, 1};
    Vector2 drawable_{1, 1};
    bool mouseDown_ = false;
    Vector2 mouse_;
    std::map<std::int64_t, int> fingers_;      // touch finger → pointer id
    std::map<int, Vector2> fingerPositions_;  // pointer id → last position
    std::vector<PointerEvent> pending_;
};

}  // namespace sky
