/*
 * Stores a row-by-row grid of heights and interpolates the surface between its samples. SetHeights
 * empties the grid first and fills it only after every check has passed, so a reader sees either a
 * complete grid or none. SampleHeight relies on that when it indexes without further checks.
 */
#include "engine/physics/HeightFieldCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"

namespace sky {

void HeightFieldCollider::SetHeights(int columns, int rows, std::vector<float> heights) {
    // Counted up even for rejected input, because the old heights are dropped in that case too.
    ++version_;
    columns_ = rows_ = 0;
    heights_.clear();
    if (columns < 2 || rows < 2) {
        Log::Error("HeightFieldCollider on '{}': needs at least 2 x 2 samples, got {} x {}", entity().Path(), columns,
                   rows);
        return;
    }
    if (heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        Log::Error("HeightFieldCollider on '{}': {} x {} samples need {} heights, got {}", entity().Path(), columns,
                   rows, static_cast<size_t>(columns) * static_cast<size_t>(rows), heights.size());
        return;
    }
    for (size_t i = 0; i < heights.size(); ++i)
        if (!std::isfinite(heights[i])) {
            Log::Error("HeightFieldCollider on '{}': heights[{}] is not a finite number", entity().Path(), i);
            return;
        }
    columns_ = columns;
    rows_ = rows;
    heights_ = std::move(heights);
}

float HeightFieldCollider::SampleHeight(float localX, float localZ) const {
    // Written as a negation so that a NaN cellSize also ends here, before the division.
    if (columns_ < 2 || rows_ < 2 || !(cellSize > 0)) return origin.y;
    float u = std::clamp((localX - origin.x) / cellSize, 0.0f, static_cast<float>(columns_ - 1));
    float v = std::clamp((localZ - origin.z) / cellSize, 0.0f, static_cast<float>(rows_ - 1));
    // On the far edge the cell index stays one short and the fraction becomes 1: with 5 columns, u
    // = 4 gives i = 3 and fu = 1, so i + 1 is still a valid column.
    int i = std::min(static_cast<int>(u), columns_ - 2);
    int j = std::min(static_cast<int>(v), rows_ - 2);
    float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
    auto h = [this](int c, int r) { return heights_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)]; };
    // With h00 = 0, h10 = 4, h11 = 8, fu = 0.75 and fv = 0.25 the first triangle gives 0 + 3 + 1 =
    // 4, and h01 plays no part.
    float h00 = h(i, j), h10 = h(i + 1, j), h01 = h(i, j + 1), h11 = h(i + 1, j + 1);
    // The cell's two triangles meet on the (i, j)–(i+1, j+1) diagonal.
    float y = fu >= fv ? h00 + fu * (h10 - h00) + fv * (h11 - h10) : h00 + fv * (h01 - h00) + fu * (h11 - h01);
    return origin.y + y;
}

}  // namespace sky
