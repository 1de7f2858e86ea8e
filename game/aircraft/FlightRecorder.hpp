#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class AirplaneControl;

// Writes a log line at each milestone of a flight: the take-off (with the
// length of the run), leaving the runway behind, sinking under low
// throttle, a crash, going into the sea and the wreck's removal. Test
// flights read these lines; they also give the take-off run per plane.
class FlightRecorder final : public Component {
public:
    Handle<AirplaneControl> plane;
    std::string planeName;
    float climbHeight = 40;   // above the start, counts as having left the runway
    float sinkSpeed = 25;     // units per second down, held for a second, counts as sinking

    // How far the plane rolled before it lifted off; 0 until then.
    float takeOffRun() const { return takeOffRun_; }

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "FlightRecorder"; }
    std::string DebugInfo() const override;

private:
    Vector3 start_{};
    float lastY_ = 0;
    float sinkingFor_ = 0;
    float windowTime_ = 0;
    float seaTime_ = 0;
    float seaY_ = 0;     // where the plane met the water
    float lowest_ = 0;   // the deepest it went after that
    float takeOffRun_ = 0;
    bool seen_ = false, tookOff_ = false, leftRunway_ = false, sinking_ = false;
    bool crashed_ = false, inSea_ = false, gone_ = false;
};

}  // namespace sky
