#pragma once
#include <vector>

#include "engine/math/Vector3.hpp"

namespace sky {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// The answer of a path query: corner points from the source to the target.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

}  // namespace sky
