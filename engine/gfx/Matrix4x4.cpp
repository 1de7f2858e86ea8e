/*
 * Builds and combines 4×4 transforms that act on column vectors, so in a product the right-hand
 * matrix applies first. Translation sits in column 3 and the axes in columns 0 to 2. The builders
 * start from the identity a new Matrix4x4 holds and write just the entries that differ. Inverse,
 * transpose and the full determinant are handed to GLM through a copy each way.
 */
#include "engine/gfx/Matrix4x4.hpp"

#include <cmath>
#include <cstring>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {
namespace {

// GLM keeps its matrices column by column too, so a copy is enough.
glm::mat4 ToGlm(const Matrix4x4& a) {
    glm::mat4 g;
    std::memcpy(&g[0][0], a.m, sizeof a.m);
    return g;
}
Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 a;
    std::memcpy(a.m, &g[0][0], sizeof a.m);
    return a;
}

}  // namespace

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // Normalized first, so a quaternion that is not of unit length adds no scale to the matrix.
    q = q.normalized();
    // The columns of a rotation matrix are where it sends the x, y and z axes.
    Vector3 cx = q * Vector3::right(), cy = q * Vector3::up(), cz = q * Vector3::forward();
    Matrix4x4 r;
    r(0, 0) = cx.x; r(1, 0) = cx.y; r(2, 0) = cx.z;
    r(0, 1) = cy.x; r(1, 1) = cy.y; r(2, 1) = cy.z;
    r(0, 2) = cz.x; r(1, 2) = cz.y; r(2, 2) = cz.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    // Scaling each column gives the same result as Rotate times Scale without a full product.
    // Translation is written afterwards and stays unscaled.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    // The field of view is vertical, as aspect divides the x term alone; 90 degrees gives cot = 1.
    float cot = 1.0f / std::tan(fov * 0.5f * Mathf::Deg2Rad);
    Matrix4x4 r;
    r(0, 0) = cot / aspect;
    r(1, 1) = cot;
    // With n = 1 and f = 3 these two entries are 2 and -3. Depth 1 gives (2 - 3) / 1 = -1, and
    // depth 3 gives (6 - 3) / 3 = 1.
    r(2, 2) = (f + n) / (f - n);
    r(2, 3) = -2.0f * f * n / (f - n);
    // Copies camera z into w, which MultiplyPoint later divides by.
    r(3, 2) = 1.0f;
    r(3, 3) = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::LocalToWorld(const Transform& t) {
    Matrix4x4 local = TRS(t.localPosition(), t.localRotation(), t.localScale());
    const Transform* parent = t.parent();
    // The parent goes on the left, so a point passes through the local transform first and then up
    // the chain to the root.
    return parent ? LocalToWorld(*parent) * local : local;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Matrix4x4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    if (std::fabs(w) < 1e-20f) w = 1e-20f;
    return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Needs a matrix with a non-zero determinant, which a scale of 0 on an axis does not have.
Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }
float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

float Matrix4x4::determinant3x3() const {
    const Matrix4x4& a = *this;
    // Expands along the first row. A scale of (-1, 1, 1) gives -1, the sign MeshBuilder::Transform
    // tests to find mirroring.
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
           a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

}  // namespace sky
