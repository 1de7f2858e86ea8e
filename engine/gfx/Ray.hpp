#pragma once
#include "engine/math/Vector3.hpp"

namespace sky {

// A half-line: a start point and a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sky
