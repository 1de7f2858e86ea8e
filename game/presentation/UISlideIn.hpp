#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Vector2.hpp"

namespace sky {

class RectTransform;

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

// Slides a panel in from one screen edge each time it is shown. Every frame
// covers the same fraction of the way left, so the slide eases out and runs
// the same at time scale 0 (pause and outcome panels).
class UISlideIn final : public Component {
public:
    SlideType slideType = SlideType::FromBottom;
    RectTransform* rectObject = nullptr;
    Vector2 anchoredPosition;   // where the panel rests
    Vector2 startingPosition;   // where it is on its way in
    float smooth = 0.2f;        // share of the way covered per frame, before easing

    void Awake() override;
    void OnEnable() override { OpenWindow(); }
    void Update() override;
    // Puts the panel one screen away from its resting place and starts the slide.
    void OpenWindow();
    std::string TypeName() const override { return "UISlideIn"; }
};

}  // namespace sky
