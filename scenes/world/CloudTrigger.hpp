#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace sky {

class ParticleSystem;
class Transform;

// Carries a cloud bank's particle trigger with the plane: the puffs the plane
// passes through leave the trigger behind it, and the bank's CloudFade cuts
// their lives short, so the bank thins where it was flown through.
class CloudTrigger final : public Component {
public:
    ParticleSystem* clouds = nullptr;
    Handle<Transform> target;  // the plane; the minimap's player when unset
    float radius = 90;
    // Far from the camera a bank holds still: it drifts a metre a second,
    // nobody sees that from this far, and its puffs cost nothing meanwhile.
    float pauseDistance = 9000;

    void Update() override;
    std::string TypeName() const override { return "CloudTrigger"; }
};

}  // namespace sky
