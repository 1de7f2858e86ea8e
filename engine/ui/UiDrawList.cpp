/*
 * Flattens the canvases into one list of draw items, in the order they are to be painted. Build
 * starts a Walk at each canvas with fresh group and clip state; Walk goes down the entities,
 * passing on the layout, the combined groups and the current clip, and AddGraphic turns a widget's
 * graphics into items already in screen pixels. The focused widget also gets a ring, added once
 * its subtree is done. Items keep plain pointers to entities and widgets, so the list must not be
 * used after those are destroyed.
 */
#include "engine/ui/UiDrawList.hpp"

#include <algorithm>

#include "engine/core/Entity.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {
namespace {

// The clip handed down to children. It is copied at each level, so a mask affects its own subtree
// and not its siblings.
struct Clip {
    bool on = false;
    std::array<Vector2, 4> corners{};
    SpriteShape shape = SpriteShape::Rectangle;
};

void AddGraphic(const Graphic& g, const Entity& e, const detail::NodeLayout& layout, const detail::GroupState& groups,
                const Clip& clip, int sortOrder, std::vector<UiDrawItem>& out) {
    UiDrawItem item;
    item.entity = &e;
    item.sortOrder = sortOrder;
    layout.Corners(item.corners.data());
    item.color = g.color * g.tint();
    item.color.a *= groups.alpha;
    item.clipped = clip.on;
    item.clipCorners = clip.corners;
    item.clipShape = clip.shape;
    // Axis lengths give the scale even when the widget is turned: with a length of 2, a corner
    // radius of 8 becomes 16 pixels.
    float scaleX = layout.toScreen.axisX.magnitude();
    float scaleY = layout.toScreen.axisY.magnitude();
    if (auto* image = dynamic_cast<const Image*>(&g)) {
        item.kind = UiDrawItem::Kind::Image;
        item.image = image;
        item.shape = image->shape;
        item.icon = image->icon;
        item.cornerRadius = image->cornerRadius * scaleX;
        // Not scaled like the radius: this is a share of the radius, as the w / radius in
        // AddFocusRing shows.
        item.ringWidth = image->ringWidth;
        item.filled = image->type == ImageType::Filled;
        item.fillMethod = image->fillMethod;
        item.fillOrigin = image->fillOrigin;
        item.fillClockwise = image->fillClockwise;
        item.fillAmount = item.filled ? image->fillAmount() : 1.0f;
    } else if (auto* text = dynamic_cast<const Text*>(&g)) {
        item.kind = UiDrawItem::Kind::Text;
        item.label = text;
        item.text = text->displayText();
        item.fontSize = static_cast<float>(text->fontSize) * scaleY;
        item.alignment = text->alignment;
        item.bold = text->bold;
    } else {
        // A graphic that is neither an Image nor a Text adds no item.
        return;
    }
    out.push_back(std::move(item));
}

// A band around the widget that follows its rounded corners: four straight
// bars and, at each corner, a quarter of the renderer's ring (clipped to its
// corner). The dark edge goes under the bright band.
void AddFocusRing(const detail::NodeLayout& layout, const FocusRingStyle& style, float widgetRadius, float scale,
                  int sortOrder, std::vector<UiDrawItem>& out) {
    // The ring follows the upright box around the widget, so it does not turn with a rotated one.
    const Rect bounds = layout.ScreenBounds();
    const float x0 = bounds.xMin(), x1 = bounds.xMax(), y0 = bounds.yMin(), y1 = bounds.yMax();
    // The returned reference points into out and is good only until the next item is added. Ring
    // pieces leave entity, image and the clip unset, so a mask above the widget does not cut them.
    auto item = [&](float bx0, float by0, float bx1, float by1, Color color) -> UiDrawItem& {
        UiDrawItem& i = out.emplace_back();
        i.kind = UiDrawItem::Kind::Image;
        i.sortOrder = sortOrder;
        i.corners = {Vector2{bx0, by0}, Vector2{bx0, by1}, Vector2{bx1, by1}, Vector2{bx1, by0}};
        i.color = color;
        i.shape = SpriteShape::Rectangle;
        return i;
    };
    auto band = [&](float offset, float width, Color color) {
        // Distances run outwards from the widget's edge, starting after the style's gap, and are
        // scaled to pixels here.
        const float g = (style.gap + offset) * scale, w = width * scale;
        const float l = x0 - g - w, r = x1 + g + w, b = y0 - g - w, t = y1 + g + w;
        // Adding the gap and the width to the widget's radius keeps the curves concentric: radius
        // 8 at scale 2 with g = 4 and w = 6 gives 26. The upper limit stops the corners from
        // growing past half the shorter side.
        const float radius = std::clamp(widgetRadius * scale + g + w, w, std::min(r - l, t - b) * 0.5f);
        item(l + radius, t - w, r - radius, t, color);  // top
        item(l + radius, b, r - radius, b + w, color);  // bottom
        item(l, b + radius, l + w, t - radius, color);  // left
        item(r - w, b + radius, r, t - radius, color);  // right
        const Vector2 centres[4] = {{l + radius, t - radius}, {r - radius, t - radius}, {r - radius, b + radius},
                                    {l + radius, b + radius}};
        for (const Vector2& m : centres) {
            UiDrawItem& corner = item(m.x - radius, m.y - radius, m.x + radius, m.y + radius, color);
            corner.shape = SpriteShape::Ring;
            corner.ringWidth = w / radius;
            corner.clipped = true;
            const float qx0 = m.x < (l + r) * 0.5f ? l : m.x, qx1 = m.x < (l + r) * 0.5f ? m.x : r;
            const float qy0 = m.y < (b + t) * 0.5f ? b : m.y, qy1 = m.y < (b + t) * 0.5f ? m.y : t;
            corner.clipCorners = {Vector2{qx0, qy0}, Vector2{qx0, qy1}, Vector2{qx1, qy1}, Vector2{qx1, qy0}};
        }
    };
    // With gap 2, edgeWidth 1 and width 3, this band covers 2 to 7 units from the widget and the
    // next one 3 to 6, which leaves one dark unit on both sides.
    band(0, style.width + 2 * style.edgeWidth, style.edge);
    band(style.edgeWidth, style.width, style.color);
}

// Groups and clip describe what lies above e; the layout is that of its parent. An inactive entity
// ends the walk for its whole subtree.
void Walk(const Entity& e, const detail::NodeLayout& parent, detail::GroupState groups, const Clip& clip,
          const Canvas& root, const Entity* focused, std::vector<UiDrawItem>& out) {
    if (!e.activeInHierarchy()) return;
    detail::UiNode scratch;
    const detail::UiNode& n = detail::NodeRef(e, scratch);
    detail::NodeLayout layout;
    if (n.canvas) {
        // A nested canvas is left to its own Walk from Build; going on here would draw its widgets
        // twice and with this canvas's sort order.
        if (n.canvas != &root) return;
        layout = detail::CanvasLayout(*n.canvas);
    } else {
        if (n.rect)
            detail::ChildLayout(parent, *n.rect, layout);
        else
            layout = parent;
    }
    groups = detail::Combine(groups, n.group);
    bool masking = n.mask && n.mask->isActiveAndEnabled();
    // The mask's own graphics use the clip from above, not the one it sets for its children.
    // Hiding them does not switch off the masking.
    if (!masking || n.mask->showMaskGraphic)
        for (int i = 0; i < n.graphicCount; ++i) {
            const Graphic* g = n.graphics[i];
            if (g->enabled() && !g->destroyRequested()) AddGraphic(*g, e, layout, groups, clip, root.sortOrder, out);
        }
    Clip inner = clip;
    if (masking) {
        // Replaces the outer clip instead of intersecting with it, since an item carries only one
        // clip quad.
        inner.on = true;
        layout.Corners(inner.corners.data());
        inner.shape = SpriteShape::Rectangle;
        for (int i = 0; i < n.graphicCount; ++i)
            if (auto* image = dynamic_cast<const Image*>(n.graphics[i])) {
                // The first image lends the mask its shape; without an image the mask stays a
                // rectangle.
                inner.shape = image->shape;
                break;
            }
    }
    for (const Entity* child : e.children()) Walk(*child, layout, groups, inner, root, focused, out);
    // Added after the children so that the ring is painted over the widget's whole content. The
    // radius is passed unscaled because AddFocusRing multiplies it by the canvas scale.
    if (&e == focused) {
        float radius = 0;
        for (int i = 0; i < n.graphicCount; ++i)
            if (auto* image = dynamic_cast<const Image*>(n.graphics[i]))
                if (image->shape == SpriteShape::RoundedRectangle) radius = image->cornerRadius;
        AddFocusRing(layout, EventSystem::Current().focusRing, radius, root.scaleFactor(), root.sortOrder, out);
    }
}

}  // namespace

void UiDrawList::Build(std::vector<UiDrawItem>& out) {
    // Clearing keeps the vector's capacity, so a caller that reuses it each frame saves
    // allocations.
    out.clear();
    EventSystem& events = EventSystem::Current();
    const Selectable* focus = events.focusVisible() ? events.focused() : nullptr;
    const Entity* focused = focus ? &focus->entity() : nullptr;
    for (Canvas* c : Canvas::AllInDrawOrder())
        Walk(c->entity(), detail::CanvasLayout(*c), detail::GroupState{}, Clip{}, *c, focused, out);
}

}  // namespace sky
