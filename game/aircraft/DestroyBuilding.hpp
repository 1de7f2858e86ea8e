#pragma once
#include "engine/core/Component.hpp"

namespace sky {

// A demolishable building: flying into its trigger wrecks the plane, hands
// the camera to a cut-scene viewpoint and completes the current task.
class DestroyBuilding final : public Component {
public:
    Transform* cutCam = nullptr;            // cut-scene viewpoint
    Transform* destroyParticles = nullptr;  // demolition effect child, inactive until used

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;
    std::string TypeName() const override { return "DestroyBuilding"; }

private:
    void ReleaseParticles();
};

}  // namespace sky
