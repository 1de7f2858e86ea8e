/*
 * Answers height and runway questions about a finished layout without changing it. GroundHeight
 * takes the first island grid that holds the point and lets Sample interpolate there, falling back
 * to a floor taken from the grids' corners. The runway methods build on Direction, a unit vector
 * in the ground plane.
 */
#include "content/world/WorldLayout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.hpp"

namespace sky {

bool WorldLayout::IslandGrid::Contains(float x, float z) const {
    float maxX = originX + static_cast<float>(columns - 1) * cellSize;
    float maxZ = originZ + static_cast<float>(rows - 1) * cellSize;
    return x >= originX && x <= maxX && z >= originZ && z <= maxZ;
}

float WorldLayout::IslandGrid::Sample(float x, float z) const {
    if (columns < 2 || rows < 2) return 0;
    float gx = Mathf::Clamp((x - originX) / cellSize, 0.0f, static_cast<float>(columns - 1));
    float gz = Mathf::Clamp((z - originZ) / cellSize, 0.0f, static_cast<float>(rows - 1));
    // On the far edge gx equals columns - 1, so c is held one lower to keep c + 1 inside the grid:
    // with 5 columns, gx = 4 gives c = 3 and u = 1.
    int c = std::min(static_cast<int>(gx), columns - 2);
    int r = std::min(static_cast<int>(gz), rows - 2);
    float u = gx - static_cast<float>(c), v = gz - static_cast<float>(r);
    float h00 = At(c, r), h10 = At(c + 1, r), h01 = At(c, r + 1), h11 = At(c + 1, r + 1);
    // The cell's diagonal runs from (c, r) to (c + 1, r + 1).
    if (u >= v) return h00 + (h10 - h00) * u + (h11 - h10) * v;
    return h00 + (h11 - h01) * u + (h01 - h00) * v;
}

Vector3 WorldLayout::Runway::Direction() const {
    // Heading 0 points along +z and 90 along +x.
    float a = heading * Mathf::Deg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}

Vector3 WorldLayout::Runway::StartPoint(float fromThreshold) const {
    return center - Direction() * (length * 0.5f - fromThreshold);
}

bool WorldLayout::Runway::Covers(float x, float z, float margin) const {
    Vector3 d = Direction();
    float dx = x - center.x, dz = z - center.z;
    float along = dx * d.x + dz * d.z;
    float across = dx * d.z - dz * d.x;
    return std::fabs(along) <= length * 0.5f + margin && std::fabs(across) <= width * 0.5f + margin;
}

float WorldLayout::GroundHeight(float x, float z) const {
    for (const IslandGrid& g : islands)
        if (g.Contains(x, z)) return g.Sample(x, z);
    // The floor is the lowest of sea level and two opposite corners of each grid, so a grid with
    // no heights must not get here.
    float floor = seaLevel;
    for (const IslandGrid& g : islands)
        for (float h : {g.heights.front(), g.heights.back()}) floor = std::min(floor, h);
    return floor;
}

const WorldLayout::Runway* WorldLayout::FindRunway(const std::string& name) const {
    for (const Runway& r : runways)
        if (r.name == name || r.tag == name) return &r;
    return nullptr;
}

}  // namespace sky
