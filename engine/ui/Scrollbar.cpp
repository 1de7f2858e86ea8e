/*
 * Keeps a scroll value and a handle size, both 0..1, and shows them by writing the handle's
 * anchors along the bar's axis. Pointer input takes the opposite path: SetFromScreen turns a
 * screen point into a place along the sliding area, takes off the grab offset chosen in
 * OnPointerDown, and hands the value to SetValue. Listeners therefore hear of pointer changes and
 * code changes alike.
 */
#include "engine/ui/Scrollbar.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
    float before = value_;
    // NaN would pass through a clamp built on comparisons, so it is mapped to 0 first.
    value_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
    UpdateVisuals();
    // Compared after clamping, so setting 1.5 on a bar already at 1 notifies nobody. The handle
    // has moved by the time listeners run.
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::isnan(s) ? 0.0f : Mathf::Clamp01(s);
    UpdateVisuals();
}

// The handle's anchors are fractions of its parent, so that parent is the area to measure the
// pointer in.
const RectTransform* Scrollbar::SlidingArea() {
    if (handleGuard_.Check(handleRect) && handleRect->entity().parent())
        if (const RectTransform* area = detail::FindRectTransform(*handleRect->entity().parent())) return area;
    return rectTransform();
}

void Scrollbar::UpdateVisuals() {
    if (!handleGuard_.Check(handleRect)) return;
    // The handle's near edge covers just the part of the bar it leaves free: value 0.5 with size
    // 0.2 spans 0.4 to 0.6. Reversed, value 0 starts at 0.8.
    float start = value_ * (1 - size_);
    if (reversed()) start = 1 - size_ - start;
    if (vertical()) {
        handleRect->anchorMin.y = start;
        handleRect->anchorMax.y = start + size_;
    } else {
        handleRect->anchorMin.x = start;
        handleRect->anchorMax.x = start + size_;
    }
}

void Scrollbar::SetFromScreen(Vector2 screen) {
    const RectTransform* area = SlidingArea();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenToLocal(screen, local)) return;
    Rect r = area->rect();
    float length = vertical() ? r.height : r.width;
    float along = (vertical() ? local.y - r.y : local.x - r.x) - grabOffset_;
    float handle = length * size_;
    float travel = length - handle;
    // A handle as long as the bar has no travel to divide by; the negated test also stops a NaN
    // length.
    if (!(travel > 0)) return;
    // The pointer stands for the handle's centre: length 100 and size 0.2 give handle 20 and
    // travel 80, so 50 along becomes (50 - 10) / 80 = 0.5.
    float t = Mathf::Clamp01((along - handle * 0.5f) / travel);
    if (reversed()) t = 1 - t;
    SetValue(t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    // Cleared so that an offset from an earlier grab does not shift a press beside the handle.
    grabOffset_ = 0;
    const RectTransform* area = SlidingArea();
    Vector2 local;
    if (!area || !area->ScreenToLocal(e.position, local)) return;
    // Grabbing the handle keeps it under the finger where it was taken;
    // pressing the bar elsewhere brings the handle's centre there.
    Rect r = area->rect();
    float length = vertical() ? r.height : r.width;
    float along = vertical() ? local.y - r.y : local.x - r.x;
    float start = value_ * (1 - size_);
    if (reversed()) start = 1 - size_ - start;
    float handleMin = start * length, handleMax = (start + size_) * length;
    if (along >= handleMin && along <= handleMax) {
        // A handle spanning 40 to 60 taken at 55 stores 5; dragging to 75 then centres it at 70.
        grabOffset_ = along - (handleMin + handleMax) * 0.5f;
    } else {
        SetFromScreen(e.position);
    }
}

void Scrollbar::OnBeginDrag(PointerEventData&) {
    if (IsInteractable()) dragging_ = true;
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    SetFromScreen(e.position);
}

void Scrollbar::OnEndDrag(PointerEventData&) { dragging_ = false; }

void Scrollbar::OnEnable() { UpdateVisuals(); }

void Scrollbar::OnDisable() {
    // The base call clears the pressed state and resets the tint.
    Selectable::OnDisable();
    dragging_ = false;
}

std::string Scrollbar::TypeName() const { return "Scrollbar"; }

std::string Scrollbar::DebugInfo() const {
    return fmt::format("value={:g} size={:g} interactable={}", value_, size_, IsInteractable());
}

}  // namespace sky
