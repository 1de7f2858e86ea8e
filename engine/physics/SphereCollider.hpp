#pragma once
#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"

namespace sky {

// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    Vector3 center{};
    float radius = 0.5f;
};

}  // namespace sky
