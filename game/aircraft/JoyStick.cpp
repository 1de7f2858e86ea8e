/*
 * Turns the pointer's place on the background into the shared inputVector and moves the knob to
 * match. A press is handled as a drag, so a tap already gives input, and release zeroes both.
 */
#include "game/aircraft/JoyStick.hpp"

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RectTransformUtility.hpp"

namespace sky {

void JoyStick::Awake() {
    bgIMG = GetComponent<Image>();
    const auto& kids = entity().children();
    stickIMG = kids.empty() ? nullptr : kids.front()->GetComponent<Image>();
}

void JoyStick::OnPointerDown(PointerEventData& e) { OnDrag(e); }

void JoyStick::OnDrag(PointerEventData& e) {
    RectTransform* bg = bgIMG ? bgIMG->GetComponent<RectTransform>() : nullptr;
    Vector2 p;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(bg, e.position, e.pressEventCamera, p)) return;
    const Rect r = bg->rect();
    if (r.width == 0 || r.height == 0) return;
    p.x /= r.width;
    p.y /= r.height;
    // With the pivot at the centre an edge is half a width away, hence the doubling: 50 right on a
    // 200 wide background gives 0.5.
    Vector2 v{p.x * 2, p.y * 2};
    if (v.magnitude() > 1) v = v.normalized();
    inputVector = v;
    // The knob travels at most a third of the background's size, 100 on a width of 300.
    if (stickIMG)
        if (auto* knob = stickIMG->GetComponent<RectTransform>())
            knob->anchoredPosition = Vector2{v.x * r.width / 3, v.y * r.height / 3};
}

void JoyStick::OnPointerUp(PointerEventData& /*e*/) {
    inputVector = Vector2{};
    if (stickIMG)
        if (auto* knob = stickIMG->GetComponent<RectTransform>()) knob->anchoredPosition = Vector2{};
}

std::string JoyStick::DebugInfo() const { return fmt::format("input=({:.2f}, {:.2f})", inputVector.x, inputVector.y); }

}  // namespace sky
