#pragma once
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class Transform;

// A 4×4 matrix for points in the game's left-handed frame. Stored column by
// column (m[column * 4 + row]), which is the layout the renderer uploads.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion r);
    static Matrix4x4 Scale(Vector3 s);
    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Perspective projection for a camera looking along +z: camera-space depth
    // `nearPlane` maps to -1 and `farPlane` to +1, clip w is the depth.
    static Matrix4x4 Perspective(float fieldOfViewDeg, float aspect, float nearPlane, float farPlane);
    // Local-to-world of a transform, through its whole parent chain.
    static Matrix4x4 LocalToWorld(const Transform& t);

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;

    // A point, with the projective divide (for projection matrices).
    Vector3 MultiplyPoint(Vector3 p) const;
    // A point through the affine part only (faster, no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // A direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    // Determinant of the upper 3×3 part; negative when the matrix mirrors.
    float determinant3x3() const;

    bool operator==(const Matrix4x4&) const = default;
};

}  // namespace sky
