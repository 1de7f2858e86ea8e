#include "game/presentation/UISlideIn.hpp"

#include <cmath>

#include "engine/device/Device.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/RectTransform.hpp"

namespace sky {

namespace {
// The easing only ever comes closer; the last fractions of a unit are
// invisible, yet each one is a new picture for a screen that should rest.
constexpr float kRestDistance = 0.25f;
}  // namespace

void UISlideIn::Awake() {
    if (!rectObject) rectObject = GetComponent<RectTransform>();
    if (rectObject) anchoredPosition = startingPosition = rectObject->anchoredPosition;
}

void UISlideIn::OpenWindow() {
    // From the resting place, not from wherever the last slide stopped: a
    // panel hidden halfway in and shown again starts the full slide over.
    startingPosition = anchoredPosition;
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    switch (slideType) {
        case SlideType::FromBottom: startingPosition.y -= h; break;
        case SlideType::FromTop: startingPosition.y += h; break;
        case SlideType::FromLeft: startingPosition.x -= w; break;
        case SlideType::FromRight: startingPosition.x += w; break;
    }
    if (rectObject) rectObject->anchoredPosition = startingPosition;
}

void UISlideIn::Update() {
    switch (slideType) {
        case SlideType::FromLeft:
        case SlideType::FromRight:
            startingPosition.x = Mathf::SmoothStep(startingPosition.x, anchoredPosition.x, smooth);
            if (std::fabs(startingPosition.x - anchoredPosition.x) < kRestDistance) startingPosition.x = anchoredPosition.x;
            break;
        case SlideType::FromBottom:
        case SlideType::FromTop:
            startingPosition.y = Mathf::SmoothStep(startingPosition.y, anchoredPosition.y, smooth);
            if (std::fabs(startingPosition.y - anchoredPosition.y) < kRestDistance) startingPosition.y = anchoredPosition.y;
            break;
    }
    if (rectObject) rectObject->anchoredPosition = startingPosition;
}

}  // namespace sky
