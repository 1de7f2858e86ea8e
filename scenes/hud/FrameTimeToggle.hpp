#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class FPSDisplay;
class FrameProfileReadout;

// F3 shows or hides the frame-time readout, and the passes' costs under it;
// the choice is kept in the store ("ShowFrameTime", 1 shown), so it is there
// again next flight and next run.
class FrameTimeToggle final : public Component {
public:
    static constexpr const char* kKey = "ShowFrameTime";
    FPSDisplay* display = nullptr;
    FrameProfileReadout* profile = nullptr;  // shown with it, when set

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "FrameTimeToggle"; }
};

}  // namespace sky
