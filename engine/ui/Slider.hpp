#pragma once
#include <string>

#include "engine/math/Vector2.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Signal.hpp"
#include "engine/ui/detail/RefGuard.hpp"

namespace sky {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along
// the slide area (the handle's parent, else the fill's parent, else the
// slider itself): the pointer's place along the area is the value. The fill
// and handle rectangles follow the value through their anchors.
class Slider final : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    // Called with the new value whenever it changes through SetValue or the pointer.
    Signal<float> onValueChanged;

    // Always within the range (also after the range was changed), rounded
    // when wholeNumbers is set.
    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // The screen point where a press on the slide area would set `v`: a
    // player's drag to that value ends there.
    Vector2 ScreenPointForValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void OnEnable() override;
    void LateUpdate() override;
    std::string TypeName() const override;
    std::string DebugInfo() const override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromScreen(Vector2 screen);
    const RectTransform* SlideArea();
    bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    void UpdateVisuals();

    float value_ = 0;
    detail::RefGuard<RectTransform> fillGuard_, handleGuard_;
};

}  // namespace sky
