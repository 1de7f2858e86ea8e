#pragma once
#include "engine/core/Component.hpp"
#include "engine/gfx/ParticleSystem.hpp"

namespace sky {

class Rigidbody;

// Speed lines: emission grows with the plane's speed, from 10 s into the level.
class SpeedEffect final : public Component {
public:
    Rigidbody* plane = nullptr;
    ParticleSystem* speedEffect = nullptr;
    ParticleSystem::EmissionModule* emission = nullptr;  // speedEffect's, taken in Start
    bool playEffect = false;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "SpeedEffect"; }

private:
    Routine StartAfter();
};

}  // namespace sky
