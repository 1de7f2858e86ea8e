/*
 * Takes over a triangle list after checking it. The old mesh is dropped and the version raised
 * before the checks, so a rejected call still counts as a change. Two empty lists pass and give an
 * empty mesh.
 */
#include "engine/physics/MeshCollider.hpp"

#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"

namespace sky {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    ++version_;
    vertices_.clear();
    indices_.clear();
    const std::string path = entity().Path();
    if (indices.size() % 3 != 0) {
        Log::Error("MeshCollider on '{}': {} indices is not a whole number of triangles", path, indices.size());
        return;
    }
    // Each index is checked because a single bad one would make a triangle read outside the vertex
    // array.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || indices[i] >= static_cast<int>(vertices.size())) {
            Log::Error("MeshCollider on '{}': indices[{}] = {} is outside the {} vertices", path, i, indices[i],
                       vertices.size());
            return;
        }
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z)) {
            Log::Error("MeshCollider on '{}': vertices[{}] is not a finite point", path, i);
            return;
        }
    // Moved in only now, so vertices_ and indices_ always belong together.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
}

}  // namespace sky
