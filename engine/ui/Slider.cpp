/*
 * Holds a number in a range and converts it to and from a fraction of the slide area. Pointer
 * input goes through SetFromScreen and SetNormalizedValue to Set, which clamps, updates the
 * anchors and then notifies; ScreenPointForValue runs the same mapping backwards. The range fields
 * are public, so the value is clamped again on reading and the visuals are rebuilt every
 * LateUpdate.
 */
#include "engine/ui/Slider.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {

float Slider::Clamp(float v) const {
    // The ends are sorted because minValue may be the larger one, which makes the slider count
    // down along its direction.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN becomes the lower end, since clamping by comparison would let it through.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return Clamp(value_); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Uses the clamped value, not the stored one: with 8 stored and maxValue since cut to 5,
    // SetValue(5) counts as no change and does not notify.
    float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // A range of no width has no meaningful fraction and would divide by zero.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

// The fraction is clamped before the lerp: range 10 to 20 with t = 0.25 gives 12.5, which Set then
// rounds if wholeNumbers is on.
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

const RectTransform* Slider::SlideArea() {
    // The handle comes first in the list, so its parent wins when the fill has a different one.
    for (const RectTransform* r : {handleGuard_.Check(handleRect), fillGuard_.Check(fillRect)})
        if (r && r->entity().parent())
            if (const RectTransform* area = detail::FindRectTransform(*r->entity().parent())) return area;
    return rectTransform();
}

Vector2 Slider::ScreenPointForValue(float v) {
    const RectTransform* area = SlideArea();
    if (!area) return {};
    // Clamp applies the limits and rounding a press would get, so the point belongs to a value the
    // slider can hold.
    float t = Mathf::Approximately(minValue, maxValue) ? 0.0f : Mathf::InverseLerp(minValue, maxValue, Clamp(v));
    if (reversed()) t = 1 - t;
    Rect r = area->rect();
    // For range 0 to 10, RightToLeft and v = 2.5, t turns from 0.25 into 0.75; an area from x =
    // -50 with width 100 gives x = 25. SetFromScreen maps that back to 0.75, then 0.25, then 2.5.
    Vector2 local = horizontal() ? Vector2{r.x + r.width * t, r.center().y} : Vector2{r.center().x, r.y + r.height * t};
    Vector2 screen;
    area->LocalToScreen(local, screen);
    return screen;
}

void Slider::SetFromScreen(Vector2 screen) {
    const RectTransform* area = SlideArea();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenToLocal(screen, local)) return;
    Rect r = area->rect();
    float length = horizontal() ? r.width : r.height;
    // Stops a collapsed area before the division; a NaN length fails the test too.
    if (!(length > 0)) return;
    float t = Mathf::Clamp01(horizontal() ? (local.x - r.x) / length : (local.y - r.y) / length);
    if (reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    SetFromScreen(e.position);
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // The range may have been changed by a field write.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    fillGuard_.Check(fillRect);
    handleGuard_.Check(handleRect);
    float t = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    // Writes just the axis the slider runs along, leaving the anchors across it as they were set
    // up.
    auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // The fill stretches from the minValue end to the value: t = 0.25 spans 0 to 0.25, or 0.75 to
    // 1 when reversed.
    if (fillRect) {
        if (reversed()) {
            set(fillRect->anchorMin, 1 - t);
            set(fillRect->anchorMax, 1);
        } else {
            set(fillRect->anchorMin, 0);
            set(fillRect->anchorMax, t);
        }
    }
    // Both anchors meet at one point, so the handle's length along the axis comes from its own
    // sizeDelta.
    if (handleRect) {
        float at = reversed() ? 1 - t : t;
        set(handleRect->anchorMin, at);
        set(handleRect->anchorMax, at);
    }
}

std::string Slider::TypeName() const { return "Slider"; }

std::string Slider::DebugInfo() const {
    return fmt::format("value={:g} range=[{:g},{:g}] interactable={}", value(), minValue, maxValue, IsInteractable());
}

}  // namespace sky
