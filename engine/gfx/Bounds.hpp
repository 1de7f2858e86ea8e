#pragma once
#include "engine/math/Vector3.hpp"

namespace sky {

struct Matrix4x4;

// An axis-aligned box: a centre and half its size along each axis.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

    // Grows the box just enough to hold the point or the other box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }

    // Inclusive of the faces.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    float SqrDistance(Vector3 point) const;

    // The box that holds this one after `m` moved, turned and scaled it.
    Bounds Transformed(const Matrix4x4& m) const;

    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace sky
