#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

class Image;

// The full-screen fade: each time its entity is shown it darkens the screen,
// holds, clears it again and hides itself, all in real time (a building's
// cut-scene shows it just before the camera jumps to its viewpoint).
class ScreenFade final : public Component {
public:
    Image* image = nullptr;  // taken from the own entity when unset
    float fadeIn = 0.5f;     // real seconds to black
    float hold = 0.2f;
    float fadeOut = 0.6f;

    void OnEnable() override;
    std::string TypeName() const override { return "ScreenFade"; }

private:
    Routine Fade();
    void SetAlpha(float a);
};

}  // namespace sky
