#pragma once

namespace sky {

class Entity;

// Merges the static geometry under a root into a few large meshes, because
// the software rasteriser pays per draw far more than per triangle. Active,
// enabled renderers whose mesh is marked static and that carry no property
// block are grouped by material, shadow flags and layer (and, with a cell
// size, by the x–z cell of their centre, so culling still has pieces to
// drop); each group of two or more becomes one renderer on a new child of
// the root named "Combined <material>", and the originals are disabled.
class StaticBatching {
public:
    // Returns the number of combined renderers made.
    static int Combine(Entity& root);
    static int Combine(Entity& root, float cellSize);
};

}  // namespace sky
