#include "engine/physics/WheelCollider.hpp"

#include <fmt/format.h>

#include "engine/core/Entity.hpp"

namespace sky {

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    Quaternion q = t.rotation();
    float extension = extension_ < 0 ? suspensionDistance : extension_;
    position = t.TransformPoint(center) - (q * Vector3::up()) * extension;
    // Steer about the wheel's up axis, then roll about its axle (local x): a
    // positive turn about x carries the top of the wheel forward.
    rotation = q * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

std::string WheelCollider::DebugInfo() const {
    return fmt::format("{} rpm={:.0f} motor={:g} brake={:g} steer={:g}", grounded_ ? "grounded" : "airborne", rpm_,
                       motorTorque, brakeTorque, steerAngle);
}

}  // namespace sky
