#pragma once
#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/PointerHandlers.hpp"

namespace sky {

class Image;

// The on-screen stick, on its background image; the knob is its first child.
// The flight model reads the class-wide inputVector: y for pitch and
// take-off, x for steering.
class JoyStick final : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
public:
    // Each axis -1..1, length at most 1; zero when untouched.
    static inline Vector2 inputVector{};
    static inline const ClassState classState{"JoyStick", inputVector};

    Image* bgIMG = nullptr;
    Image* stickIMG = nullptr;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    std::string TypeName() const override { return "JoyStick"; }
    std::string DebugInfo() const override;
};

}  // namespace sky
