#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// Sails its entity round a closed route at a steady speed, turning toward
// each next point like a helmsman would rather than snapping to it.
class BoatRoute final : public Component {
public:
    std::vector<Vector3> path;  // at sea level; the last point leads back to the first
    float speed = 20;           // world units per second
    float turnRate = 12;        // degrees per second
    int next = 1;               // the point being steered for

    void Start() override;
    void FixedUpdate() override;
    std::string TypeName() const override { return "BoatRoute"; }
    std::string DebugInfo() const override;
};

}  // namespace sky
