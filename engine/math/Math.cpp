#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {
namespace {

// The standard rotation formulas, applied to x-right/y-up/z-forward
// coordinates, already give this frame's turn directions, so GLM's
// quaternions serve without any sign change.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

}  // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = (current - change) + (change + temp) * e;
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = deltaTime > 0 ? (out - target) / deltaTime : 0.0f;
    }
    return out;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // qy * qx * qz written out, so the hot path costs three sincos and no products.
    const float h = 0.5f * Mathf::Deg2Rad;
    float sx = std::sin(xDeg * h), cx = std::cos(xDeg * h);
    float sy = std::sin(yDeg * h), cy = std::cos(yDeg * h);
    float sz = std::sin(zDeg * h), cz = std::cos(zDeg * h);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    return FromGlm(glm::angleAxis(angleDeg * Mathf::Deg2Rad, ToGlm(n)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right axis will do, keep it stable.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m(ToGlm(r), ToGlm(u), ToGlm(f));  // columns: right, up, forward
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    glm::vec3 a = glm::normalize(ToGlm(from)), b = glm::normalize(ToGlm(to));
    return FromGlm(glm::rotation(a, b));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::normalize(glm::slerp(ToGlm(a), ToGlm(b), Mathf::Clamp01(t))));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) { return FromGlm(glm::inverse(ToGlm(q))); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    glm::mat3 m = glm::mat3_cast(glm::normalize(ToGlm(*this)));
    // m[col][row]; with R = Ry Rx Rz: R[1][2] = -sin x, R[0][2] = sin y cos x,
    // R[2][2] = cos y cos x, R[1][0] = cos x sin z, R[1][1] = cos x cos z.
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = Mathf::Clamp(-R(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(R(0, 2), R(2, 2));
        ez = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Straight up or down: heading and roll share one axis, give it all to heading.
        ez = 0.0f;
        ey = std::atan2(-R(2, 0), R(0, 0));
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float m2 = x * x + y * y + z * z + w * w;
    // Most rotations are already unit length; skip the square root for them.
    if (std::fabs(m2 - 1.0f) < 1e-6f) return *this;
    if (m2 < 1e-24f) return identity();
    float inv = 1.0f / std::sqrt(m2);
    return {x * inv, y * inv, z * inv, w * inv};
}

Quaternion Quaternion::operator*(Quaternion o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector3 Quaternion::operator*(Vector3 v) const { return FromGlm(ToGlm(*this) * ToGlm(v)); }

}  // namespace sky
