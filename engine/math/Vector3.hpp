/*
 * The three-float vector that Quaternion and the rest of the maths code build on. Most operations
 * are inline and return new values; Normalize and the compound assignments modify the object in
 * place. Angle and SmoothDamp are only declared here because their definitions use Mathf, which
 * this header does not include. Products and projections follow from Dot and Cross, whose argument
 * order matters for Cross.
 */
#pragma once
#include <cmath>

namespace sky {

// A point or direction in the game's left-handed frame: x right, y up, z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // Lengths up to 1e-5 give an exact zero vector. Quaternion::AngleAxis and LookRotation
        // compare the result with zero to detect a missing direction, so this fallback must stay
        // exactly zero.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign. With these axes Cross(right, up) is forward and
    // Cross(up, forward) is right, the order LookRotation relies on to build its basis.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return LerpUnclamped(a, b, t);
    }
    // t outside 0..1 extrapolates along the line; Lerp clamps t and then comes here.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d{target.x - current.x, target.y - current.y, target.z - current.z};
        float m = d.magnitude();
        // Returning the target itself avoids overshoot and rounding drift, so callers can test for
        // arrival with ==. The zero check matters when maxDelta is negative, where a zero distance
        // would otherwise be divided by.
        if (m <= maxDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta,
                current.z + d.z / m * maxDelta};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        // The direction is kept and only the length is cut; a vector already within the limit
        // comes back unchanged.
        return m > maxLength && m > 0 ? Vector3{v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength} : v;
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float s = onNormal.sqrMagnitude();
        // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto
        // (0, 2, 0) is 8 / 4 = 2 times the normal, or (0, 4, 0). A near-zero normal yields zero.
        return s < 1e-12f ? Vector3{} : onNormal * (Dot(v, onNormal) / s);
    }
    // Removes the part along the normal, so (3, 4, 0) with normal (0, 2, 0) leaves (3, 0, 0). With
    // a near-zero normal v is returned as it is.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector3 from, Vector3 to);
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0).
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Each axis is damped on its own with its own velocity component, so the caller must keep the
    // whole velocity vector between calls.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime);

    // Indices other than 0 and 1 read z; there is no range check.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace sky
