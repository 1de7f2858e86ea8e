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
    float scaleX = layout.toScreen.axisX.magnitude();
    float scaleY = layout.toScreen.axisY.magnitude();
    if (auto* image = dynamic_cast<const Image*>(&g)) {
        item.kind = UiDrawItem::Kind::Image;
        item.image = image;
        item.shape = image->shape;
        item.icon = image->icon;
        item.cornerRadius = image->cornerRadius * scaleX;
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
        return;
    }
    out.push_back(std::move(item));
}

// Four rounded bars around the widget, the dark edge under the bright band:
// the renderer's ring is round, and a focused button is not.
void AddFocusRing(const detail::NodeLayout& layout, const FocusRingStyle& style, float scale, int sortOrder,
                  std::vector<UiDrawItem>& out) {
    Vector2 c[4];
    layout.Corners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    auto band = [&](float offset, float width, Color color) {
        const float g = (style.gap + offset) * scale, w = width * scale;
        const float l = x0 - g - w, r = x1 + g + w, b = y0 - g - w, t = y1 + g + w;
        auto bar = [&](float bx0, float by0, float bx1, float by1) {
            UiDrawItem item;
            item.kind = UiDrawItem::Kind::Image;
            item.sortOrder = sortOrder;
            item.corners = {Vector2{bx0, by0}, Vector2{bx0, by1}, Vector2{bx1, by1}, Vector2{bx1, by0}};
            item.color = color;
            item.shape = SpriteShape::RoundedRectangle;
            item.cornerRadius = w * 0.5f;
            out.push_back(std::move(item));
        };
        bar(l, t - w, r, t);  // top
        bar(l, b, r, b + w);  // bottom
        bar(l, b, l + w, t);  // left
        bar(r - w, b, r, t);  // right
    };
    band(0, style.width + 2 * style.edgeWidth, style.edge);
    band(style.edgeWidth, style.width, style.color);
}

void Walk(const Entity& e, const detail::NodeLayout& parent, detail::GroupState groups, const Clip& clip,
          const Canvas& root, const Entity* focused, std::vector<UiDrawItem>& out) {
    if (!e.activeInHierarchy()) return;
    detail::UiNode scratch;
    const detail::UiNode& n = detail::NodeRef(e, scratch);
    detail::NodeLayout layout;
    if (n.canvas) {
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
    if (!masking || n.mask->showMaskGraphic)
        for (int i = 0; i < n.graphicCount; ++i) {
            const Graphic* g = n.graphics[i];
            if (g->enabled() && !g->destroyRequested()) AddGraphic(*g, e, layout, groups, clip, root.sortOrder, out);
        }
    Clip inner = clip;
    if (masking) {
        inner.on = true;
        layout.Corners(inner.corners.data());
        inner.shape = SpriteShape::Rectangle;
        for (int i = 0; i < n.graphicCount; ++i)
            if (auto* image = dynamic_cast<const Image*>(n.graphics[i])) {
                inner.shape = image->shape;
                break;
            }
    }
    for (const Entity* child : e.children()) Walk(*child, layout, groups, inner, root, focused, out);
    if (&e == focused) AddFocusRing(layout, EventSystem::Current().focusRing, root.scaleFactor(), root.sortOrder, out);
}

}  // namespace

void UiDrawList::Build(std::vector<UiDrawItem>& out) {
    out.clear();
    EventSystem& events = EventSystem::Current();
    const Selectable* focus = events.focusVisible() ? events.focused() : nullptr;
    const Entity* focused = focus ? &focus->entity() : nullptr;
    for (Canvas* c : Canvas::AllInDrawOrder())
        Walk(c->entity(), detail::CanvasLayout(*c), detail::GroupState{}, Clip{}, *c, focused, out);
}

}  // namespace sky
