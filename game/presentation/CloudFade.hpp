#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/gfx/ParticleSystem.hpp"

namespace sky {

// Thins a cloud bank where the plane flies through it: cloud particles that
// leave the system's trigger volume (carried along with the plane) live at
// most OnExitReaminingLifeTime seconds more.
class CloudFade final : public Component {
public:
    ParticleSystem* particleSystem = nullptr;  // the own entity's when unset
    float OnExitReaminingLifeTime = 1;

    void OnEnable() override;
    void OnDisable() override;
    // The particle system's trigger event.
    void OnParticleTrigger();
    std::string TypeName() const override { return "CloudFade"; }

private:
    std::vector<ParticleSystem::Particle> exit_;
};

}  // namespace sky
