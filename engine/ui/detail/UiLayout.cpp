/*
 * Works out where interface entities lie on the screen and what the canvas groups above them
 * allow. Scan sorts an entity's components into a UiNode, which UiNodeAccess stamps with the
 * shared generation count for entities that have a RectTransform. Layouts run from the canvas
 * down: CanvasLayout gives the root and ChildLayout derives each rectangle from its parent's.
 * LayoutOf and GroupStateOf climb to the nearest canvas and build their result on the way back,
 * while the draw list calls the same steps as it descends.
 */
#include "engine/ui/detail/UiLayout.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <typeinfo>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectTransform.hpp"

namespace sky::detail {
namespace {


// The first group, canvas and mask on an entity win, and a fifth graphic or later is ignored
// because the array holds four. Component order therefore decides which ones count.
void Collect(Component* c, UiNode& n) {
    if (auto* g = dynamic_cast<Graphic*>(c)) {
        if (n.graphicCount < 4) n.graphics[n.graphicCount++] = g;
    } else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
        if (!n.group) n.group = cg;
    } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
        if (!n.canvas) n.canvas = cv;
    } else if (auto* m = dynamic_cast<Mask*>(c)) {
        if (!n.mask) n.mask = m;
    }
}

// Leaves rect null; Rescan fills it in for entities that have one.
UiNode Scan(const Entity& e) {
    UiNode n{};
    for (auto& c : e.components()) {
        if (c->destroyRequested()) continue;
        // Only interface components can be any of these; skip the rest cheaply.
        if (auto* ui = dynamic_cast<UiBehaviour*>(c.get())) Collect(ui, n);
    }
    return n;
}

}  // namespace

// Scans are stamped with this count, so one made before a change to the widgets can be told from
// one made after it.
std::uint64_t generation = 1;

// Solves axisX * p.x + axisY * p.y = screen - origin by Cramer's rule. With axes (2, 0) and (0, 2)
// and origin (10, 10), the point (30, 50) gives (10, 20). On failure, as when a scale is zero,
// local keeps its old value.
bool Affine2::Invert(Vector2 screen, Vector2& local) const {
    float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (!(std::fabs(det) > 1e-12f)) return false;  // also rejects NaN
    Vector2 d = screen - origin;
    Vector2 p{(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = p;
    return true;
}

bool NodeLayout::Contains(Vector2 screen) const {
    const Affine2& m = toScreen;
    if (m.axisX.y == 0 && m.axisY.x == 0) {
        // Unrotated (nearly every widget): compare in screen space, no division.
        if (m.axisX.x == 0 || m.axisY.y == 0 || local.width < 0 || local.height < 0) return false;
        float x0 = m.origin.x + m.axisX.x * local.xMin(), x1 = m.origin.x + m.axisX.x * local.xMax();
        float y0 = m.origin.y + m.axisY.y * local.yMin(), y1 = m.origin.y + m.axisY.y * local.yMax();
        // A negative scale mirrors the widget and puts the edges in reverse order; without the
        // swap no point would be inside.
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        return screen.x >= x0 && screen.x <= x1 && screen.y >= y0 && screen.y <= y1;
    }
    Vector2 p;
    return m.Invert(screen, p) && local.Contains(p);
}

// The order follows the widget's own axes, starting at its lower left, so a turned widget's first
// corner need not be the lowest on the screen.
void NodeLayout::Corners(Vector2 out[4]) const {
    out[0] = toScreen.Apply({local.xMin(), local.yMin()});
    out[1] = toScreen.Apply({local.xMin(), local.yMax()});
    out[2] = toScreen.Apply({local.xMax(), local.yMax()});
    out[3] = toScreen.Apply({local.xMax(), local.yMin()});
}

// For a turned widget the box is larger than the widget: a square of side 100 turned by 45 degrees
// gives about 141 by 141.
Rect NodeLayout::ScreenBounds() const {
    Vector2 c[4];
    Corners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

UiNode UiNodeAccess::Rescan(const RectTransform& rt) {
    const Entity& e = rt.entity();
    UiNode n = Scan(e);
    n.rect = const_cast<RectTransform*>(&rt);
    n.componentCount = e.components().size();
    n.generation = generation;
    return n;
}

// Stores each child next to its rectangle, which is null for a child without one, in the order of
// children().
void UiNodeAccess::RescanChildren(const RectTransform& rt) {
    const auto& kids = rt.entity().children();
    rt.childCache_.resize(kids.size());
    for (std::size_t i = 0; i < kids.size(); ++i) rt.childCache_[i] = {kids[i], FindRectTransform(*kids[i])};
    rt.childGeneration_ = generation;
}

// Without a RectTransform there is nowhere to keep the result, so such an entity is scanned on
// every call.
UiNode NodeOf(const Entity& e) {
    if (RectTransform* rt = FindRectTransform(e)) return UiNodeAccess::Read(*rt);
    return Scan(e);
}

UiNode ScanNode(const Entity& e) { return Scan(e); }

// The canvas's local units are multiplied by s to get pixels: scale 2 and size 960 by 540 cover
// 1920 by 1080.
NodeLayout CanvasLayout(const Canvas& c) {
    float s = c.scaleFactor();
    Vector2 size = c.size();
    NodeLayout l;
    l.toScreen.axisX = {s, 0};
    l.toScreen.axisY = {0, s};
    l.local = Rect(0, 0, size.x, size.y);
    return l;
}

// Anchors are fractions of the parent's rectangle, and sizeDelta is added to the span between
// them. In a 400 by 300 parent at (0, 0), anchors (0, 0) to (1, 0), sizeDelta (-20, 50), pivot
// (0.5, 0.5) and position (0, 25) give a size of 380 by 50 with the pivot at (200, 25).
void ChildLayout(const NodeLayout& parent, const RectTransform& rt, NodeLayout& out) {
    const Rect& p = parent.local;
    Vector2 aMin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
    Vector2 aMax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
    Vector2 size{aMax.x - aMin.x + rt.sizeDelta.x, aMax.y - aMin.y + rt.sizeDelta.y};
    Vector2 pivotAt{aMin.x + (aMax.x - aMin.x) * rt.pivot.x + rt.anchoredPosition.x,
                    aMin.y + (aMax.y - aMin.y) * rt.pivot.y + rt.anchoredPosition.y};

    const Transform& t = rt.entity().transform();
    Quaternion q = t.localRotation();
    Vector3 s = t.localScale();
    Vector2 cx{s.x, 0}, cy{0, s.y};
    // Rotations are kept normalised, so w == 1 means no turn at all.
    if (q.w != 1.0f) {
        Vector3 rx = q * Vector3{1, 0, 0};
        Vector3 ry = q * Vector3{0, 1, 0};
        cx = {rx.x * s.x, rx.y * s.x};
        cy = {ry.x * s.y, ry.y * s.y};
    }

    // Local zero is the pivot, so rotation and scale act around it.
    out.local = Rect(-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y);
    const Affine2& m = parent.toScreen;
    out.toScreen.origin = m.Apply(pivotAt);
    // Writes out.axisX before the next line reads m.axisX again, so parent and out must be
    // different objects.
    out.toScreen.axisX = m.axisX * cx.x + m.axisY * cx.y;
    out.toScreen.axisY = m.axisX * cy.x + m.axisY * cy.y;
}

// Builds into a fresh object, which lets LayoutOf assign the result to the very layout it passes
// as parent.
NodeLayout ChildLayout(const NodeLayout& parent, const RectTransform& rt) {
    NodeLayout out;
    ChildLayout(parent, rt, out);
    return out;
}

// Returns true only when a canvas is found at or above e. Without one, out is still filled,
// starting from an empty rectangle at the topmost entity.
bool LayoutOf(const Entity& e, NodeLayout& out) {
    UiNode n = NodeOf(e);
    if (n.canvas) {
        out = CanvasLayout(*n.canvas);
        return true;
    }
    bool placed = false;
    if (e.parent()) {
        placed = LayoutOf(*e.parent(), out);
    } else {
        out = NodeLayout{};
        out.local = Rect();
    }
    // An entity without a rectangle passes its parent's on unchanged.
    if (n.rect) out = ChildLayout(out, *n.rect);
    return placed;
}

// Alphas multiply, so 0.5 inside 0.5 gives 0.25, and the two flags can only be switched off on the
// way down. A disabled or inactive group changes nothing, not even through ignoreParentGroups.
GroupState Combine(GroupState parent, const CanvasGroup* g) {
    if (!g || !g->isActiveAndEnabled()) return parent;
    GroupState s = g->ignoreParentGroups ? GroupState{} : parent;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    return s;
}

GroupState GroupStateOf(const Entity& e) {
    // From the canvas down, so a group that ignores its parents cuts off
    // everything above it (Combine drops what came from above).
    UiNode n = NodeOf(e);
    // Stops at a canvas, so groups above a nested canvas do not reach into it, just as the draw
    // list starts each canvas with a fresh state.
    GroupState above = n.canvas || !e.parent() ? GroupState{} : GroupStateOf(*e.parent());
    return Combine(above, n.group);
}

}  // namespace sky::detail
