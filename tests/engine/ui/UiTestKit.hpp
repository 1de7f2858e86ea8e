/*
 * Builds each canvas, box, image or button on a new entity of its own, and queues pointer events
 * for the tests to play. Queued events wait for the next frame, which Tap runs itself and Down,
 * Move and Up leave to the caller.
 */
#pragma once
// Small builders for interface tests: a canvas at the reference size and
// boxes placed by their bottom-left corner in canvas units.
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Ui.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::uitest {

inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Entity* e = Entity::Create(name);
    auto* c = e->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    return c;
}

// A rectangle whose bottom-left corner sits at `pos` in its parent's
// bottom-left-anchored space.
inline RectTransform* MakeRect(Entity* parent, const std::string& name, Vector2 pos, Vector2 size) {
    Entity* e = Entity::Create(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself and does not depend on the
    // parent's size.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

inline Image* MakeImage(Entity* parent, const std::string& name, Vector2 pos, Vector2 size) {
    return MakeRect(parent, name, pos, size)->entity().AddComponent<Image>();
}

struct Counted {
    int clicks = 0, presses = 0, releases = 0;
};

// The listeners keep the pointer, so `counts` must outlive the button's last event. With null no
// listener is added.
inline Button* MakeButton(Entity* parent, const std::string& name, Vector2 pos, Vector2 size, Counted* counts = nullptr) {
    Image* img = MakeImage(parent, name, pos, size);
    auto* b = img->entity().AddComponent<Button>();
    if (counts) {
        b->onClick.AddListener([counts] { ++counts->clicks; });
        b->onPress.AddListener([counts] { ++counts->presses; });
        b->onRelease.AddListener([counts] { ++counts->releases; });
    }
    return b;
}

// The shared default id makes Down, Move and Up one pointer; pass different ids for several
// fingers.
inline void Down(Vector2 p, int id = 1) { Input::QueuePointer({PointerPhase::Down, id, p}); }
inline void Move(Vector2 p, int id = 1) { Input::QueuePointer({PointerPhase::Move, id, p}); }
inline void Up(Vector2 p, int id = 1) { Input::QueuePointer({PointerPhase::Up, id, p}); }
// Press and release fall in the same frame, so a test of the held state must use Down and its own
// frame.
inline void Tap(TestWorld& world, Vector2 p, int id = 1) {
    Down(p, id);
    Up(p, id);
    world.Frame();
}

}  // namespace sky::uitest
