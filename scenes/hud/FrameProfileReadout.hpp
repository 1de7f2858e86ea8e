#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/gfx/FrameProfile.hpp"

namespace sky {

// Under the frame-time readout, what the last pictures cost pass by pass:
// draws, triangles, screens of pixels and milliseconds. Measuring makes the
// driver finish each pass, which slows the frame, so one frame in
// kEveryFrames is measured and the readout holds it until the next.
class FrameProfileReadout final : public Component {
public:
    static constexpr int kEveryFrames = 30;

    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    // The lines shown for a measured profile at a screen size.
    static std::vector<std::string> Lines(const FrameProfile& profile, int screenPixels);
    std::string TypeName() const override { return "FrameProfileReadout"; }

private:
    int frames_ = 0;
    bool asked_ = false;
    std::vector<std::string> shown_;  // from the last measured frame
};

}  // namespace sky
