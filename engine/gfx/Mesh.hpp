#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/Bounds.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// Triangle geometry in an entity's own frame. Front faces wind clockwise
// seen from outside, so cross(b − a, c − a) points out of the surface (the
// left-handed rule); the renderer sets its front-face rule to match.
// Normals, colours and uv are per vertex and either empty or one per vertex.
// Every change bumps version(), which tells the renderer to upload again.
class Mesh {
public:
    std::string name;
    // Geometry that never moves once placed; such meshes may be merged into
    // a few large ones (the software rasteriser is bound by draw calls).
    bool isStatic = false;

    Mesh() = default;
    explicit Mesh(std::string name_) : name(std::move(name_)) {}

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

    // Set the vertices first, then the triangles that index them.
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetColors(std::vector<Color> c);
    void SetUV(std::vector<Vector2> uv);
    // Refuses (logs why, keeps the old list) a count that is not a multiple
    // of three or an index past the vertices.
    bool SetTriangles(std::vector<std::uint32_t> t);
    // One colour on every vertex.
    void SetColor(Color c);

    // Area-weighted face normals summed per vertex: a face's own normal where
    // vertices are not shared, a blend where they are.
    void RecalculateNormals();
    void RecalculateBounds();
    void Clear();

    // Empty when consistent, else what is wrong ("normals: 3 for 4 vertices").
    std::string Validate() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace sky
