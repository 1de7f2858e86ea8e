#pragma once
#include "engine/math/Vector3.hpp"

namespace sky {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};     // surface normal, facing the ray's origin
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace sky
