#pragma once
#include <string>

#include "engine/math/Vector2.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Signal.hpp"
#include "engine/ui/detail/RefGuard.hpp"

namespace sky {

class RectTransform;

// A bar with a handle that shows and sets a scroll position, value 0..1
// (bottom to top for the default vertical bar). size is the handle's share
// of the bar. Dragging the handle moves it with the pointer; pressing the
// bar outside the handle centres the handle there.
class Scrollbar final : public Selectable,
                        public IPointerDownHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    enum class Direction { BottomToTop, TopToBottom, LeftToRight, RightToLeft };

    Direction direction = Direction::BottomToTop;
    RectTransform* handleRect = nullptr;
    Signal<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);  // clamped to 0..1
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);   // clamped to 0..1
    bool dragging() const { return dragging_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override;
    std::string DebugInfo() const override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    // The pointer's place along the sliding area, minus the grab offset, as a value.
    void SetFromScreen(Vector2 screen);
    const RectTransform* SlidingArea();
    bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
    bool reversed() const { return direction == Direction::TopToBottom || direction == Direction::RightToLeft; }

    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0;  // along the axis, in the area's units
    bool dragging_ = false;
    detail::RefGuard<RectTransform> handleGuard_;
};

}  // namespace sky
