/*
 * Holds the vertex arrays and triangle indices of a mesh, and replaces each array whole through
 * its setter. Every accepted change raises the version, while a refused triangle list leaves mesh
 * and version alone. Indices are checked against the vertices present at the time of SetTriangles,
 * so vertices go first. The setters for normals, colours and uv do not compare sizes; Validate
 * does that on request.
 */
#include "engine/gfx/Mesh.hpp"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.hpp"

namespace sky {

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // This also raises the version, so SetVertices does not do it itself.
    RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> t) {
    if (t.size() % 3 != 0) {
        Log::Error("mesh '{}': SetTriangles: {} indices is not a whole number of triangles", name, t.size());
        return false;
    }
    // The whole list is checked before it is moved in, so a bad index near the end cannot leave
    // half a change.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] >= vertices_.size()) {
            Log::Error("mesh '{}': SetTriangles: index {} (entry {}) is past the {} vertices; set the vertices first",
                       name, t[i], i, vertices_.size());
            return false;
        }
    triangles_ = std::move(t);
    ++version_;
    return true;
}

void Mesh::SetColor(Color c) {
    // Sized from the current vertices, so call it after SetVertices.
    colors_.assign(vertices_.size(), c);
    ++version_;
}

void Mesh::RecalculateNormals() {
    // Needs vertices and triangles in place, with indices that still fit the vertices. The sums
    // start at zero and replace any earlier normals.
    std::vector<Vector3> n(vertices_.size());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        std::uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // The cross product's length is twice the area: bigger faces weigh more.
        Vector3 f = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a vertex and not from zero keeps the origin out: x values 5 and 8 give 5
        // to 8, not 0 to 8.
        Vector3 lo = vertices_[0], hi = vertices_[0];
        for (const Vector3& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    // The version counts on instead of returning to 0, so a cleared mesh still shows as changed.
    ++version_;
}

std::string Mesh::Validate() const {
    auto n = vertices_.size();
    // An empty array counts as absent and passes. The first mismatch found is the one reported.
    if (!normals_.empty() && normals_.size() != n) return fmt::format("normals: {} for {} vertices", normals_.size(), n);
    if (!colors_.empty() && colors_.size() != n) return fmt::format("colors: {} for {} vertices", colors_.size(), n);
    if (!uv_.empty() && uv_.size() != n) return fmt::format("uv: {} for {} vertices", uv_.size(), n);
    if (triangles_.size() % 3 != 0) return fmt::format("triangles: {} indices is not a multiple of 3", triangles_.size());
    for (std::size_t i = 0; i < triangles_.size(); ++i)
        if (triangles_[i] >= n) return fmt::format("triangles[{}]: index {} past {} vertices", i, triangles_[i], n);
    return {};
}

}  // namespace sky
