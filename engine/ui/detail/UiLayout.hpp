#pragma once
// Layout and hierarchy helpers shared by the interface components; not part
// of the public surface.
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/detail/UiNode.hpp"

namespace sky {
class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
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
    // The upright screen rectangle around the four corners.
    Rect ScreenBounds() const;
};

// Changes whenever an interface component is created or destroyed.
extern std::uint64_t generation;
inline std::uint64_t Generation() { return generation; }
inline void BumpGeneration() { ++generation; }

// These run for every widget on every ray, so they are inline.
inline RectTransform* FindRectTransform(const Entity& e) {
    // RectTransform is final, so an exact type match finds it. The type
    // records' addresses are compared: RectTransform has out-of-line virtual
    // functions, so its record is emitted once, and the name comparison of
    // type_info's == (or of a failing dynamic_cast) is not needed. The
    // entity's own Transform, first in the list, is passed over untouched.
    const std::type_info& wanted = typeid(RectTransform);
    const Component* own = &e.transform();
    for (auto& c : e.components())
        if (c.get() != own && &typeid(*c) == &wanted && !c->destroyRequested())
            return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// Gives the layout code access to the cache inside RectTransform.
struct UiNodeAccess {
    static UiNode Rescan(const RectTransform& rt);
    static void RescanChildren(const RectTransform& rt);
    // One entry per child, in order. Valid while the generation holds and the
    // children are the same entities: a rectangle cannot come or go, nor an
    // entity be freed with its rectangle, without changing the generation.
    static const std::vector<ChildRef>& Children(const RectTransform& rt) {
        const auto& kids = rt.entity().children();
        const auto& cache = rt.childCache_;
        bool valid = rt.childGeneration_ == generation && cache.size() == kids.size();
        for (std::size_t i = 0; valid && i < kids.size(); ++i) valid = cache[i].entity == kids[i];
        if (!valid) RescanChildren(rt);
        return cache;
    }
    static const UiNode& Read(const RectTransform& rt) {
        UiNode& cache = rt.cache_;
        if (cache.componentCount != rt.entity().components().size() || cache.generation != generation)
            cache = Rescan(rt);
        return cache;
    }
};

// By value: for entities without a rectangle it is looked up on each call.
UiNode NodeOf(const Entity& e);
UiNode ScanNode(const Entity& e);
// The entity's node: the cache inside its rectangle, or `scratch` filled in.
inline const UiNode& NodeRef(const Entity& e, UiNode& scratch) {
    if (RectTransform* rt = FindRectTransform(e)) return UiNodeAccess::Read(*rt);
    scratch = ScanNode(e);
    return scratch;
}

NodeLayout CanvasLayout(const Canvas& c);
NodeLayout ChildLayout(const NodeLayout& parent, const RectTransform& rt);
// The same written in place: the ray walk avoids copying layouts around,
// which costs more than computing them.
void ChildLayout(const NodeLayout& parent, const RectTransform& rt, NodeLayout& out);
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

}  // namespace sky::detail
