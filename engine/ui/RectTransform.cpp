/*
 * Answers geometry queries about one interface rectangle. Each query passes its entity to
 * detail::LayoutOf and reads the NodeLayout it fills: local is the rectangle around the pivot,
 * toScreen maps that space to screen pixels. The queries store no result in the component, so none
 * has to be refreshed after a field write.
 */
#include "engine/ui/RectTransform.hpp"

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {

// Adding or removing a rectangle changes what the layout caches may hold.
RectTransform::RectTransform() { detail::BumpGeneration(); }
RectTransform::~RectTransform() { detail::BumpGeneration(); }

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Rect RectTransform::rect() const {
    detail::NodeLayout l;
    // The result of LayoutOf is not tested here. A caller that must know whether a canvas is above
    // uses LocalToScreen or canvas().
    detail::LayoutOf(entity(), l);
    return l.local;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    detail::NodeLayout l;
    detail::LayoutOf(entity(), l);
    std::array<Vector2, 4> out;
    l.Corners(out.data());
    return out;
}

Vector2 RectTransform::ScreenPosition() const {
    detail::NodeLayout l;
    detail::LayoutOf(entity(), l);
    // The pivot is the origin of local space, so the translation part of toScreen is already its
    // screen point.
    return l.toScreen.origin;
}

Vector2 RectTransform::ScreenCenter() const {
    detail::NodeLayout l;
    detail::LayoutOf(entity(), l);
    // Differs from the pivot unless that is central: with pivot (0,0) and size 100x100 the local
    // centre is (50,50).
    return l.toScreen.Apply(l.local.center());
}

bool RectTransform::LocalToScreen(Vector2 local, Vector2& screen) const {
    detail::NodeLayout l;
    if (!detail::LayoutOf(entity(), l)) return false;
    screen = l.toScreen.Apply(local);
    return true;
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    detail::NodeLayout l;
    if (!detail::LayoutOf(entity(), l)) return false;
    return l.toScreen.Invert(screen, local);
}

Canvas* RectTransform::canvas() const {
    // The walk starts at the entity itself, so a canvas on it wins over one on a parent.
    for (const Entity* e = &entity(); e; e = e->parent())
        if (Canvas* c = detail::NodeOf(*e).canvas) return c;
    return nullptr;
}

std::string RectTransform::TypeName() const { return "RectTransform"; }

std::string RectTransform::DebugInfo() const {
    Rect r = rect();
    Vector2 c = ScreenCenter();
    return fmt::format("pos=({:g},{:g}) size=({:g},{:g}) screenCenter=({:.1f},{:.1f})", anchoredPosition.x,
                       anchoredPosition.y, r.width, r.height, c.x, c.y);
}

}  // namespace sky
