#pragma once
#include "engine/math/Vector3.hpp"

namespace sky {

// A rotation in the game's left-handed frame. Euler angles are degrees and
// compose z first, then x, then y: Euler(x, y, z) = Ry * Rx * Rz, so a pitch
// of (angle, heading, 0) tilts the nose about the plane's own wing axis.
// A positive x turn lowers the nose, a positive y turn turns right, a
// positive z turn raises the right wing.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Rotation whose forward (+z) looks along `forward` with its up as near `up` as can be.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to 0..1
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);   // normalised, t clamped
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static Quaternion Inverse(Quaternion q);
    static float Angle(Quaternion a, Quaternion b);  // degrees, 0..180
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Euler angles of this rotation, each in 0..360.
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace sky
