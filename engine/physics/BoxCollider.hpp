#pragma once
#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"

namespace sky {

// A box in the entity's local axes.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 center{};
    Vector3 size{1, 1, 1};
};

}  // namespace sky
