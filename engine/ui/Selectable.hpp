#pragma once
#include <string>

#include "engine/math/Color.hpp"
#include "engine/ui/UiBehaviour.hpp"
#include "engine/ui/detail/RefGuard.hpp"

namespace sky {

class Graphic;

// A widget the player operates (Button, Slider, Scrollbar). A non-interactable
// one still takes the rays that hit it, so nothing underneath reacts, but it
// does nothing itself. Its look is a tint on its target graphic.
class Selectable : public UiBehaviour {
public:
    struct ColorBlock {
        Color normalColor = Color::white();
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    // Arrows, the d-pad and Enter reach it. Off for a control that keys of
    // its own drive (the flight controls), which the focus passes by.
    bool navigable = true;
    // The graphic that shows the state; a graphic on the own entity when left unset.
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;

    // Own flag and every canvas group above (until one ignores its parents).
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    std::string DebugInfo() const override;

protected:
    void SetPressed(bool pressed);
    // Applies the tint for the current state to the target graphic.
    void RefreshTint();

private:
    bool pressed_ = false;
    detail::RefGuard<Graphic> targetGuard_;
};

}  // namespace sky
