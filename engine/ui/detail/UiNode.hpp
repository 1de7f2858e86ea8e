#pragma once
// The interface components found on one entity; kept inside RectTransform
// as a cache, so it is plain data over forward declarations.
#include <cstddef>
#include <cstdint>

namespace sky {
class Entity;
class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class RectTransform;
}  // namespace sky

namespace sky::detail {

// Trivial on purpose: the ray walk keeps one on the stack per widget and
// must not pay for clearing it; UiNode{} gives the empty node.
struct UiNode {
    RectTransform* rect;
    Canvas* canvas;
    CanvasGroup* group;
    Mask* mask;
    Graphic* graphics[4];
    int graphicCount;
    // Cache validity: the entity's component count and the interface generation.
    std::size_t componentCount;
    std::uint64_t generation;
};

// A child entity and its rectangle (or null), as last seen.
struct ChildRef {
    Entity* entity;
    RectTransform* rect;
};

}  // namespace sky::detail
