#pragma once
#include "engine/math/Vector2.hpp"

namespace sky {

class Entity;
class RectTransform;

// Gives `e` a rectangle placed from a corner of its parent: `anchor` is the
// corner (0..1 each way), `at` the offset of its centre from it, `size` its
// size in canvas units. Every screen the game builds lays itself out this way.
RectTransform* Place(Entity& e, Vector2 anchor, Vector2 at, Vector2 size);

}  // namespace sky
