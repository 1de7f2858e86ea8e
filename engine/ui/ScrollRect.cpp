/*
 * Scrolls by changing the content's anchoredPosition. GetBounds measures content and view in the
 * space of the content's parent; drags and the scrollbar both end in MoveContent, which clamps the
 * move against those bounds and then notifies. In the other direction SyncScrollbar writes the
 * position and the visible share back into the bar. lastContentPosition_ records the position the
 * bar already reflects, so LateUpdate can tell a move made elsewhere from one it has handled.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Scrollbar.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {
namespace {

// Starts inside out, with min at +infinity and max at -infinity, so the first Add sets both
// corners to that point.
struct Box {
    Vector2 min{Mathf::Infinity, Mathf::Infinity};
    Vector2 max{-Mathf::Infinity, -Mathf::Infinity};
    void Add(Vector2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
};

// How far `delta` may move a content span [cMin, cMax] and keep the view
// span [vMin, vMax] covered; a content smaller than the view does not move.
float ClampMove(float delta, float cMin, float cMax, float vMin, float vMax) {
    // Past this test lo is below hi. Content [0,300] under view [200,300] gives lo = 0 and hi =
    // 200, so a delta of 250 becomes 200 and a delta of -30 becomes 0.
    if (cMax - cMin <= vMax - vMin) return 0;
    float lo = vMax - cMax;  // most negative move: content top meets view top
    float hi = vMin - cMin;  // most positive move: content bottom meets view bottom
    return Mathf::Clamp(delta, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace

ScrollRect::~ScrollRect() { UnbindScrollbar(); }

// Runs the guards over the public pointers. MoveContent and SyncScrollbar read content directly
// and rely on their callers having done this first.
void ScrollRect::CheckRefs() {
    contentGuard_.Check(content);
    viewportGuard_.Check(viewport);
    scrollbarGuard_.Check(verticalScrollbar);
}

bool ScrollRect::GetBounds(Bounds& contentBounds, Bounds& viewBounds) const {
    // CheckRefs is not const, so the const methods go through Safe and use local pointers that
    // shadow the fields.
    const RectTransform* content = contentGuard_.Safe(this->content);
    const RectTransform* viewport = viewportGuard_.Safe(this->viewport);
    const RectTransform* view = viewport ? viewport : rectTransform();
    if (!content || !view || !content->entity().parent()) return false;
    detail::NodeLayout parent, c, v;
    // The parent's space is used because anchoredPosition moves the content in it, so a difference
    // between bounds can be added to that field directly.
    if (!detail::LayoutOf(*content->entity().parent(), parent)) return false;
    detail::LayoutOf(content->entity(), c);
    detail::LayoutOf(view->entity(), v);
    Vector2 cc[4], vc[4];
    c.Corners(cc);
    v.Corners(vc);
    Box cb, vb;
    // All four corners are taken since a rotated content or view has its extremes at different
    // corners. The outputs are written after the loop, so a failed inversion leaves them
    // untouched.
    for (int i = 0; i < 4; ++i) {
        Vector2 p;
        if (!parent.toScreen.Invert(cc[i], p)) return false;
        cb.Add(p);
        if (!parent.toScreen.Invert(vc[i], p)) return false;
        vb.Add(p);
    }
    contentBounds = {cb.min, cb.max};
    viewBounds = {vb.min, vb.max};
    return true;
}

bool ScrollRect::PointerInContentParent(Vector2 screen, Vector2& local) const {
    const RectTransform* content = contentGuard_.Safe(this->content);
    if (!content || !content->entity().parent()) return false;
    detail::NodeLayout parent;
    return detail::LayoutOf(*content->entity().parent(), parent) && parent.toScreen.Invert(screen, local);
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds c, v;
    if (!GetBounds(c, v)) return 0;
    float ch = c.max.y - c.min.y, vh = v.max.y - v.min.y;
    // With nothing to scroll the division below would have a zero or negative divisor, so the
    // answer is one of the two ends.
    if (ch <= vh) return v.min.y > c.min.y ? 1.0f : 0.0f;
    // Content [-50,250] and view [0,100] give 50 / (300 - 100) = 0.25.
    return Mathf::Clamp01((v.min.y - c.min.y) / (ch - vh));
}

float ScrollRect::horizontalNormalizedPosition() const {
    Bounds c, v;
    if (!GetBounds(c, v)) return 0;
    float cw = c.max.x - c.min.x, vw = v.max.x - v.min.x;
    if (cw <= vw) return v.min.x > c.min.x ? 1.0f : 0.0f;
    return Mathf::Clamp01((v.min.x - c.min.x) / (cw - vw));
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    CheckRefs();
    Bounds c, v;
    if (!GetBounds(c, v)) return;
    float ch = c.max.y - c.min.y, vh = v.max.y - v.min.y;
    if (ch <= vh) return;
    // The inverse of verticalNormalizedPosition: t = 0.25, view bottom 0, content height 300 and
    // view height 100 put the content bottom at -50.
    float targetMin = v.min.y - Mathf::Clamp01(t) * (ch - vh);
    // Passing false lets the bar move the content even when vertical dragging is switched off.
    MoveContent({0, targetMin - c.min.y}, false);
}

void ScrollRect::MoveContent(Vector2 delta, bool onlyEnabledAxes) {
    Bounds c, v;
    if (!content || !GetBounds(c, v)) return;
    if (onlyEnabledAxes) {
        if (!horizontal) delta.x = 0;
        if (!vertical) delta.y = 0;
    }
    delta.x = ClampMove(delta.x, c.min.x, c.max.x, v.min.x, v.max.x);
    delta.y = ClampMove(delta.y, c.min.y, c.max.y, v.min.y, v.max.y);
    // A move that is clamped away entirely raises no event.
    if (delta.x == 0 && delta.y == 0) return;
    content->anchoredPosition += delta;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    CheckRefs();
    // From where the finger went down, so the content stays under it even
    // though the drag is only recognised a few pixels later.
    if (!content || !PointerInContentParent(e.pressPosition, dragStartPointer_)) return;
    // Set together with dragStartPointer_; OnDrag needs both from the same moment. When the
    // pointer cannot be converted, dragging_ stays unset and OnDrag ignores the gesture.
    dragStartContent_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    CheckRefs();
    if (!dragging_ || !content) return;
    Vector2 now;
    if (!PointerInContentParent(e.position, now)) return;
    // Measured from where the drag began, so the content stays under the finger.
    Vector2 target = dragStartContent_ + (now - dragStartPointer_);
    // The target is absolute, so movement past an end does not build up: the content starts back
    // once the pointer returns to where it stopped.
    MoveContent(target - content->anchoredPosition, true);
    SyncScrollbar();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::BindScrollbar() {
    CheckRefs();
    // LateUpdate calls this every frame, so an unchanged bar, or none before and after, must
    // return here without touching the listener.
    if (boundScrollbar_.get() == verticalScrollbar) return;
    UnbindScrollbar();
    if (!verticalScrollbar) return;
    boundScrollbar_ = verticalScrollbar;
    // The listener captures this, so it has to be removed before the object goes; OnDisable and
    // the destructor both unbind.
    scrollbarListener_ = verticalScrollbar->onValueChanged.AddListener([this](float v) {
        SetVerticalNormalizedPosition(v);
        if (content) {
            // Records the move as already known to the bar, so the next LateUpdate does not write
            // the value back into it.
            lastContentPosition_ = content->anchoredPosition;
            hasLastContent_ = true;
        }
    });
    // Makes the next LateUpdate fill in the new bar's size and value even if the content has not
    // moved.
    hasLastContent_ = false;
}

void ScrollRect::UnbindScrollbar() {
    if (Scrollbar* s = boundScrollbar_.get()) s->onValueChanged.RemoveListener(scrollbarListener_);
    boundScrollbar_ = Handle<Scrollbar>();
    // Signal ids start at 1, so 0 matches no listener.
    scrollbarListener_ = 0;
}

void ScrollRect::SyncScrollbar() {
    Scrollbar* s = boundScrollbar_.get();
    if (!s || !content) return;
    Bounds c, v;
    if (GetBounds(c, v)) {
        float ch = c.max.y - c.min.y, vh = v.max.y - v.min.y;
        // A view of 100 over content of 300 gives a handle of a third of the bar; content shorter
        // than the view fills it.
        s->SetSize(ch > 0 ? Mathf::Clamp01(vh / ch) : 1.0f);
    }
    // While the bar is dragged it is the source of the value. Otherwise it is set without
    // notifying, since a notification would come back through the listener and move the content
    // again.
    if (!s->dragging()) s->SetValueWithoutNotify(verticalNormalizedPosition());
    lastContentPosition_ = content->anchoredPosition;
    hasLastContent_ = true;
}

void ScrollRect::OnEnable() { BindScrollbar(); }

void ScrollRect::OnDisable() {
    dragging_ = false;
    UnbindScrollbar();
}

// The bar follows the content only when the content moved, so a value the
// game writes into the bar is not overwritten when the content cannot move.
void ScrollRect::LateUpdate() {
    BindScrollbar();
    if (!content || !boundScrollbar_) return;
    if (!hasLastContent_ || !(content->anchoredPosition == lastContentPosition_)) SyncScrollbar();
}

std::string ScrollRect::TypeName() const { return "ScrollRect"; }

std::string ScrollRect::DebugInfo() const {
    return fmt::format("vertical={:.3f} dragging={}", verticalNormalizedPosition(), dragging_);
}

}  // namespace sky
