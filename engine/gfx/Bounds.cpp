/*
 * Grows, tests and transforms axis-aligned boxes. Most methods turn the stored centre and
 * half-size into min and max corners, work on each axis alone, and go back through SetMinMax if
 * the box changes.
 */
#include "engine/gfx/Bounds.hpp"

#include <cmath>

#include "engine/gfx/Matrix4x4.hpp"

namespace sky {

// A box spanning 0 to 2 on x that takes in a point at 5 spans 0 to 5, so its centre moves to 2.5.
void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap only if their ranges meet on all three axes; touching faces count.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

float Bounds::SqrDistance(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    // Clamping gives the nearest point of the box, which is `p` itself when inside, so the
    // distance is then 0.
    Vector3 c{std::fmax(lo.x, std::fmin(p.x, hi.x)), std::fmax(lo.y, std::fmin(p.y, hi.y)),
              std::fmax(lo.z, std::fmin(p.z, hi.z))};
    return (p - c).sqrMagnitude();
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // The new half-size along each world axis is the sum of the old half-sizes
    // projected onto it, which the absolute matrix gives in one product.
    Bounds out;
    // Only the centre takes the translation; the half-sizes below use just the 3x3 part.
    out.center = m.MultiplyPoint3x4(center);
    for (int row = 0; row < 3; ++row) {
        float e = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y +
                  std::fabs(m(row, 2)) * extents.z;
        (row == 0 ? out.extents.x : row == 1 ? out.extents.y : out.extents.z) = e;
    }
    return out;
}

}  // namespace sky
