#pragma once
// A canvas to build kit widgets on and a finger to tap them with.
#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "scenes/kit/Kit.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::kittest {

inline Entity& Screen(int sortOrder = 0) { return Kit::Layer(nullptr, "Canvas", sortOrder)->entity(); }

inline void TapAt(TestWorld& world, Vector2 p) {
    Input::QueuePointer({PointerPhase::Down, 1, p});
    Input::QueuePointer({PointerPhase::Up, 1, p});
    world.Frame();
}

inline void Tap(TestWorld& world, const Entity& e) { TapAt(world, e.GetComponent<RectTransform>()->ScreenCenter()); }

}  // namespace sky::kittest
