#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"

namespace sky {

// A static triangle mesh in the entity's local space (ground, buildings). It
// cannot move with a rigid body: under one it is left out, with a warning.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}

    // Three indices into `vertices` per triangle. Bad input (an index out of
    // range, a count that is not a multiple of three) is logged and leaves the
    // collider empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    std::uint32_t version() const { return version_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    std::uint32_t version_ = 0;
};

}  // namespace sky
