#pragma once
#include "engine/core/ClassState.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class NavMeshPath;

// Path queries over the level's ground. A path is the straight run from the
// source to the target, cut into corners that sit on the ground below; corners
// over water are left out, so the guide line crosses water in one straight span.
class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // Corners between the two ends (more make the line hug the ground closer).
    static inline int cornerCount = 8;
    // How far above the ground each corner floats, so the line is not buried.
    static inline float heightAboveGround = 0.5f;
    // Ground rays start this high and reach this far down.
    static inline float rayTop = 2000;
    static inline float rayLength = 4000;
    static inline const ClassState classState{"NavMesh", cornerCount, heightAboveGround, rayTop, rayLength};

    // False (and an invalid, empty path) when source or target is not a finite point.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path);
};

}  // namespace sky
