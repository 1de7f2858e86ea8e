#pragma once
#include <string>

#include "engine/core/Object.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/Signal.hpp"
#include "engine/ui/UiBehaviour.hpp"
#include "engine/ui/detail/RefGuard.hpp"

namespace sky {

class RectTransform;
class Scrollbar;

// A scrolling view: dragging moves `content` inside `viewport` (the own
// rectangle when unset) along the enabled axes, kept so the content always
// covers the view. A vertical scrollbar, when set, shows and sets the
// vertical position. Disabling the component stops scrolling.
class ScrollRect final : public UiBehaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    Scrollbar* verticalScrollbar = nullptr;
    // The normalised position after each move.
    Signal<Vector2> onValueChanged;

    // 0 shows the bottom of the content, 1 its top.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    bool dragging() const { return dragging_; }

    ~ScrollRect() override;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    std::string TypeName() const override;
    std::string DebugInfo() const override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    // Content and view in the content parent's local space; false without a layout.
    bool GetBounds(Bounds& contentBounds, Bounds& viewBounds) const;
    bool PointerInContentParent(Vector2 screen, Vector2& local) const;
    // Moves the content by `delta` (content parent units), clamped, on the enabled axes.
    void MoveContent(Vector2 delta, bool onlyEnabledAxes);
    void BindScrollbar();
    void UnbindScrollbar();
    void SyncScrollbar();

    Vector2 dragStartPointer_{};
    Vector2 dragStartContent_{};
    bool dragging_ = false;
    Handle<Scrollbar> boundScrollbar_;
    int scrollbarListener_ = 0;
    Vector2 lastContentPosition_{};
    bool hasLastContent_ = false;
    detail::RefGuard<RectTransform> contentGuard_, viewportGuard_;
    detail::RefGuard<Scrollbar> scrollbarGuard_;
    void CheckRefs();
};

}  // namespace sky
