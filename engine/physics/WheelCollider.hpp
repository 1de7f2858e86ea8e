#pragma once
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"

namespace sky {

// Where a wheel touches the ground.
struct WheelHit {
    Vector3 point{};
    Vector3 normal{};
    Collider* collider = nullptr;
    float force = 0;          // suspension load, force units
    float forwardSlip = 0;    // ground speed along the tyre that the tyre could not hold, units/s
    float sidewaysSlip = 0;   // the same across the tyre
};

// A wheel under a rigid body: a ray cast from the mount point straight down the
// entity's up axis carries a spring-and-damper suspension, and a simple tyre
// pushes the body along (motor torque), holds it (brake torque) and keeps it
// from sliding sideways, each within grip × load. A wheel has no shape: it
// raises no contact events, rays and other colliders pass through it, and it
// never touches triggers. Without a rigid body above it, it does nothing.
//
// The mount point is the entity's position plus `center` (local axes); with the
// suspension fully extended the wheel's centre hangs suspensionDistance below it.
class WheelCollider final : public Collider {
public:
    WheelCollider() : Collider(Kind::Wheel) {}

    Vector3 center{};
    float radius = 0.5f;            // world units
    float suspensionDistance = 0.3f;
    float spring = 35000;           // force per unit of compression
    float damper = 4500;            // force per unit/s of compression speed
    // Where along the travel the spring rests: 0 fully extended, 1 fully compressed.
    float targetPosition = 0.5f;
    float mass = 20;                // spins the wheel while it is off the ground
    // Tyre forces act this far above the contact point (0: at the contact).
    float forceAppPointDistance = 0;
    float forwardGrip = 1;          // longitudinal force limit per unit of load
    float sidewaysGrip = 1;         // lateral force limit per unit of load

    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;           // degrees about the entity's up axis, positive to the right

    bool isGrounded() const { return grounded_; }
    // Revolutions per minute, positive when rolling forward.
    float rpm() const { return rpm_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel's mesh goes: centre on the suspension, turned by the steer
    // angle and the wheel's spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    std::string DebugInfo() const override;

private:
    friend struct detail::WorldImpl;
    bool grounded_ = false;
    float rpm_ = 0;
    float spinSpeed_ = 0;      // radians per second
    float spinAngle_ = 0;      // degrees, 0..360
    float extension_ = -1;     // below the mount, 0..suspensionDistance; <0 before the first step
    WheelHit hit_{};
};

}  // namespace sky
