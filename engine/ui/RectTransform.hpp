#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/detail/UiNode.hpp"

namespace sky {

class Canvas;
namespace detail {
struct UiNodeAccess;
}

// The interface rectangle of an entity, next to its Transform. Sizes and
// positions are in canvas units (the canvas scales them to pixels); the
// entity's Transform adds a local rotation (about z) and scale. Layout runs
// from the parent rectangle up to the canvas on each query, so fields may be
// changed at any time.
class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    // Fractions of the parent rectangle that the anchors sit at.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (0..1 of its size) that anchoredPosition places.
    Vector2 pivot{0.5f, 0.5f};
    // Pivot offset from the anchor reference point.
    Vector2 anchoredPosition{};
    // Size beyond the distance between the anchors (the full size when they meet).
    Vector2 sizeDelta{100, 100};

    // Anchors at the parent's corners, no offset: covers the parent exactly.
    void StretchToParent();

    // Local rectangle around the pivot, in canvas units.
    Rect rect() const;
    // Screen pixels (y up): bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The pivot in screen pixels.
    Vector2 ScreenPosition() const;
    // The middle of the rectangle in screen pixels (where a tap on it lands).
    Vector2 ScreenCenter() const;
    // A local point (pivot at origin) to screen pixels and back. Both fail
    // when no canvas is above; ScreenToLocal also when the rectangle is
    // scaled to nothing.
    bool LocalToScreen(Vector2 local, Vector2& screen) const;
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    // The nearest canvas at or above this entity.
    Canvas* canvas() const;

    std::string TypeName() const override;
    std::string DebugInfo() const override;

private:
    friend struct detail::UiNodeAccess;
    // Widgets on this entity, looked up once and refreshed when the entity's
    // components or the set of interface components change.
    mutable detail::UiNode cache_{};  // a count of 0 never matches: the first read scans
    // The children's rectangles, so a ray need not search each child's components.
    mutable std::vector<detail::ChildRef> childCache_;
    mutable std::uint64_t childGeneration_ = 0;
};

}  // namespace sky
