#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.hpp"

namespace sky {

// One mission of the scene-per-level flow as data/missions/missionNN.json
// describes it. The loader has checked every field and every place against
// the world, so the mission builder trusts these values.
struct MissionPlan {
    enum class Sky { Day, Dusk, Night, Fog };
    enum class Rescue { Boat, Drowning };

    struct Ring {
        Vector3 at;
        float heading = 0;  // the way through, degrees from +z toward +x
    };
    struct RescuePoint {
        Rescue kind = Rescue::Boat;
        float x = 0, z = 0;  // at sea
    };

    int number = 1;            // 1..30: the scene "Level" + number
    std::string start;         // airport whose runway the plane starts on
    std::string destination;   // airport to come to rest on; empty for a rescue
    std::optional<RescuePoint> rescue;
    Sky sky = Sky::Day;
    float countdown = 0;       // seconds; 0: no countdown
    bool tutorial = false;     // the first-flight lessons
    std::vector<Vector3> route;  // checkpoints in flying order
    std::vector<Ring> rings;

    bool timed() const { return countdown > 0; }
    bool rescueLevel() const { return rescue.has_value(); }
};

}  // namespace sky
