#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

// A frame-time readout in the top-left corner: smoothed milliseconds per
// frame and the rate they make.
class FPSDisplay final : public Component {
public:
    float deltaTime = 0;  // smoothed, seconds

    void Update() override;
    // The overlay is drawn after every update of the frame, like an
    // immediate-mode pass would be.
    void LateUpdate() override { OnGUI(); }
    void OnGUI();
    // What the readout says for a smoothed frame time.
    static std::string Readout(float deltaTime);
    std::string TypeName() const override { return "FPSDisplay"; }
};

}  // namespace sky
