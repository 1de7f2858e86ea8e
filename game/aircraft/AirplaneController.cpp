#include "game/aircraft/AirplaneController.hpp"

#include <algorithm>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace sky {
namespace {

void Set(WheelCollider* w, float WheelCollider::*field, float value) {
    if (w) w->*field = value;
}

}  // namespace

void AirplaneController::SetCenterOfMass() {
    auto* body = GetComponent<Rigidbody>();
    if (!body) {
        Log::Error("AirplaneController on {}: Rigidbody not found; the centre of mass stays where the colliders put it",
                   entity().name);
        return;
    }
    // The body takes its centre of mass in its own axes, so the marker's
    // world position is brought into them; handing over the world position
    // as it is would put the centre of mass far off the vehicle anywhere but
    // at the world's origin.
    if (COM) body->SetCenterOfMass(transform().InverseTransformPoint(COM->position()));
}

void AirplaneController::Update() {
    ApplySteering();
    ApplyThrottle();
    LimitSpeed();
}

void AirplaneController::ApplySteering() {
    const float angle = steeringAngle * Input::GetAxis("Horizontal");
    Set(frontLeftWheel, &WheelCollider::steerAngle, angle);
    Set(frontRightWheel, &WheelCollider::steerAngle, angle);
}

void AirplaneController::ApplyThrottle() {
    const float torque = motorForce * Input::GetAxis("Vertical");
    Set(rearLeftWheel, &WheelCollider::motorTorque, torque);
    Set(rearRightWheel, &WheelCollider::motorTorque, torque);
}

float AirplaneController::BrakeTorqueAt(float speed) const {
    if (speed <= maxSpeed) return 0;
    return std::clamp((speed - maxSpeed) * brakePerExcessSpeed, 0.0f, std::max(0.0f, maxBrakeTorque));
}

void AirplaneController::LimitSpeed() {
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    const float brake = BrakeTorqueAt(body->velocity().magnitude());
    Set(rearLeftWheel, &WheelCollider::brakeTorque, brake);
    Set(rearRightWheel, &WheelCollider::brakeTorque, brake);
}

}  // namespace sky
