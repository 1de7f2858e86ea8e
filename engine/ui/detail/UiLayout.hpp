#pragma once
// Layout and hierarchy helpers shared by the interface components; not part
// of the public surface.
#include <cstdint>

#include "engine/math/Vector2.hpp"
#include "engine/ui/Rect.hpp"

namespace sky {
class Canvas;
class CanvasGroup;
class Entity;
class Graphic;
class Mask;
class RectTransform;
}  // namespace sky

namespace sky::detail {

// Local point → screen pixels: origin + axisX·x + axisY·y.
struct Affine2 {
    Vector2 origin{};
    Vector2 axisX{1, 0};
    Vector2 axisY{0, 1};

    Vector2 Apply(Vector2 p) const { return origin + axisX * p.x + axisY * p.y; }
    bool Invert(Vector2 screen, Vector2& local) const;
};

// A rectangle placed on the screen: its local rectangle (pivot at the
// origin, canvas units) and the map of its local space to pixels.
struct NodeLayout {
    Affine2 toScreen;
    Rect local;

    bool Contains(Vector2 screen) const;
    void Corners(Vector2 out[4]) const;
};

// The interface components of one entity.
struct UiNode {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    Graphic* graphics[4] = {};
    int graphicCount = 0;
};

// Changes whenever an interface component is created or destroyed.
std::uint64_t Generation();
void BumpGeneration();

RectTransform* FindRectTransform(const Entity& e);
UiNode NodeOf(const Entity& e);

NodeLayout CanvasLayout(const Canvas& c);
NodeLayout ChildLayout(const NodeLayout& parent, const RectTransform& rt);
// Bottom-up from the nearest canvas. Without a canvas above, lays the entity
// out in a zero-size root at the screen origin and returns false.
bool LayoutOf(const Entity& e, NodeLayout& out);

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// Adds a group's settings to its parent's (an absent or disabled group adds nothing).
GroupState Combine(GroupState parent, const CanvasGroup* group);
// The combined groups at and above an entity, up to its canvas.
GroupState GroupStateOf(const Entity& e);

// Gives the layout code access to the cache inside RectTransform.
struct UiNodeAccess {
    static UiNode Read(const RectTransform& rt);
};

}  // namespace sky::detail
