#pragma once
#include "engine/core/Component.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace sky {

class Transform;

// A turntable on an interface surface: the target spins slowly about its
// own up axis while nobody touches it, and turns under a sideways drag.
class TouchDrag final : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
public:
    float Speed = 1;              // scales the idle spin and the drag alike
    Transform* Target = nullptr;  // editor-set

    // Degrees per second of the idle spin at Speed 1.
    static constexpr float kIdleDegreesPerSecond = 5;

    bool isPressed() const { return _isPressed; }

    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    std::string TypeName() const override { return "TouchDrag"; }

private:
    bool _isPressed = false;
};

}  // namespace sky
