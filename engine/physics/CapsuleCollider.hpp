#pragma once
#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"

namespace sky {

// A capsule along one local axis; `height` is its full length, caps included.
class CapsuleCollider final : public Collider {
public:
    enum Direction { X = 0, Y = 1, Z = 2 };
    CapsuleCollider() : Collider(Kind::Capsule) {}
    Vector3 center{};
    float radius = 0.5f;
    float height = 2;
    int direction = Y;
};

}  // namespace sky
