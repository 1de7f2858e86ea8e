#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Transform;
class WheelCollider;

// Drives a vehicle on four wheels like a car, from the "Horizontal" and
// "Vertical" axes (keyboard or pad): the front pair steers, the rear pair
// drives, and the rear brakes hold the speed under maxSpeed. Taxiing on a
// desktop; the touch controls of the flyable plane do not feed it.
class AirplaneController final : public Component {
public:
    WheelCollider* frontLeftWheel = nullptr;
    WheelCollider* frontRightWheel = nullptr;
    WheelCollider* rearLeftWheel = nullptr;
    WheelCollider* rearRightWheel = nullptr;
    float motorForce = 1000;    // drive torque at full input
    float steeringAngle = 30;   // degrees at full input
    float maxSpeed = 20;        // units per second before the rear wheels brake
    // Brake torque per unit of speed over maxSpeed, and the most it reaches.
    float brakePerExcessSpeed = 100;
    float maxBrakeTorque = 3000;
    Transform* COM = nullptr;   // marker for the centre of mass (optional)

    void Start() override { SetCenterOfMass(); }
    void Update() override;
    std::string TypeName() const override { return "AirplaneController"; }

    void SetCenterOfMass();
    void ApplySteering();
    void ApplyThrottle();
    void LimitSpeed();
    // The rear brake torque at `speed`: none up to maxSpeed, then growing
    // with the excess up to maxBrakeTorque.
    float BrakeTorqueAt(float speed) const;
};

}  // namespace sky
