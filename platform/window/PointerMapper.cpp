/*
 * Mouse and touch events become PointerEvents that wait in pending_ until Flush passes them to
 * Input. Positions are converted on arrival, so a new size from SetSizes affects later events and
 * not those already waiting. fingers_ and fingerPositions_ change together: one gives a touch its
 * id, the other marks that id as taken and keeps the place where ReleaseAll lifts it.
 */
#include "platform/window/PointerMapper.hpp"

#include <algorithm>

namespace sky {

void PointerMapper::SetSizes(Vector2 windowPoints, Vector2 drawablePixels) {
    // At least 1 each way, because FromWindow divides by the window size.
    window_ = {std::max(windowPoints.x, 1.0f), std::max(windowPoints.y, 1.0f)};
    drawable_ = {std::max(drawablePixels.x, 1.0f), std::max(drawablePixels.y, 1.0f)};
}

// The centre of the pixel under the cursor, counted from the bottom edge.
Vector2 PointerMapper::FromWindow(float x, float y) const {
    float sx = drawable_.x / window_.x, sy = drawable_.y / window_.y;
    // In a window 100 points high with 200 pixels, y = 0 gives (100 - 0 - 0.5) * 2 = 199.
    return {(x + 0.5f) * sx, (window_.y - y - 0.5f) * sy};
}

Vector2 PointerMapper::FromNormalised(float nx, float ny) const {
    return {std::clamp(nx, 0.0f, 1.0f) * drawable_.x, (1.0f - std::clamp(ny, 0.0f, 1.0f)) * drawable_.y};
}

void PointerMapper::Queue(PointerPhase phase, int id, Vector2 position) {
    // Consecutive moves of one pointer collapse into the last; a down or up
    // in between keeps its own place.
    if (phase == PointerPhase::Move && !pending_.empty()) {
        PointerEvent& last = pending_.back();
        if (last.phase == PointerPhase::Move && last.id == id) {
            last.position = position;
            return;
        }
    }
    pending_.push_back({phase, id, position});
}

void PointerMapper::MouseButton(bool down, float x, float y) {
    mouse_ = FromWindow(x, y);
    if (down == mouseDown_) return;
    mouseDown_ = down;
    Queue(down ? PointerPhase::Down : PointerPhase::Up, 0, mouse_);
}

void PointerMapper::MouseMoved(float x, float y) {
    mouse_ = FromWindow(x, y);
    // Hover moves count too: Input keeps the mouse position from them.
    Queue(PointerPhase::Move, 0, mouse_);
}

void PointerMapper::FingerDown(std::int64_t finger, float nx, float ny) {
    Vector2 p = FromNormalised(nx, ny);
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        // With ids 1 and 3 in use, a new touch gets 2. A repeated down for a known finger keeps
        // its id.
        int id = 1;
        while (fingerPositions_.count(id)) ++id;
        it = fingers_.emplace(finger, id).first;
    }
    fingerPositions_[it->second] = p;
    Queue(PointerPhase::Down, it->second, p);
}

void PointerMapper::FingerMoved(std::int64_t finger, float nx, float ny) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;  // a touch that began outside the window
    Vector2 p = FromNormalised(nx, ny);
    fingerPositions_[it->second] = p;
    Queue(PointerPhase::Move, it->second, p);
}

void PointerMapper::FingerUp(std::int64_t finger, float nx, float ny) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Vector2 p = FromNormalised(nx, ny);
    // Queued before the erases, which discard the id it needs.
    Queue(PointerPhase::Up, it->second, p);
    fingerPositions_.erase(it->second);
    fingers_.erase(it);
}

void PointerMapper::ReleaseAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        Queue(PointerPhase::Up, 0, mouse_);
    }
    // Losing focus brings no position, so each touch lifts where it was last seen.
    for (const auto& [finger, id] : fingers_) Queue(PointerPhase::Up, id, fingerPositions_[id]);
    fingers_.clear();
    fingerPositions_.clear();
}

void PointerMapper::Flush() {
    for (const PointerEvent& e : pending_) Input::QueuePointer(e);
    pending_.clear();
}

}  // namespace sky
