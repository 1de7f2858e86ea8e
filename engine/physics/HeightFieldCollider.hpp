#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"

namespace sky {

// Static ground from a grid of heights in the entity's local space. Sample
// (column, row) sits at origin + (column × cellSize, heights[row × columns +
// column], row × cellSize): columns run along local x, rows along local z. Each
// cell is split into two triangles along its (column, row)–(column+1, row+1)
// diagonal. Like a mesh it cannot move with a rigid body.
class HeightFieldCollider final : public Collider {
public:
    HeightFieldCollider() : Collider(Kind::HeightField) {}

    Vector3 origin{};
    float cellSize = 1;

    // At least 2 × 2 samples and columns × rows finite heights; bad input is
    // logged and leaves the collider empty.
    void SetHeights(int columns, int rows, std::vector<float> heights);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const std::vector<float>& heights() const { return heights_; }
    std::uint32_t version() const { return version_; }
    // Local height of the surface above local (x, z), on the same triangles the
    // physics uses; the nearest edge height outside the grid.
    float SampleHeight(float localX, float localZ) const;

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> heights_;
    std::uint32_t version_ = 0;
};

}  // namespace sky
