/*
 * Builds a guide path by sampling the ground under the straight run between two points.
 * CalculatePath spaces its samples evenly and GroundBelow casts down at each one. The answer
 * decides whether that corner sits above land, is dropped over water, or stays on the straight
 * line.
 */
#include "game/level/NavMesh.hpp"

#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "game/level/NavMeshPath.hpp"

namespace sky {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

enum class Ground { Land, Water, None };

// Looks straight down through (x, z) for the first solid surface, passing
// through mission volumes (rings, checkpoints, zones) and the plane itself.
Ground GroundBelow(float x, float z, Vector3& point) {
    Vector3 origin{x, NavMesh::rayTop, z};
    float left = NavMesh::rayLength;
    // Looks through at most 32 hits; after that, or once the reach is used up, the column counts
    // as having no ground.
    for (int hits = 0; hits < 32 && left > 0; ++hits) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, Vector3::down(), left, hit, true) || !hit.collider) return Ground::None;
        // Tested before the trigger check, so a trigger volume tagged Water still counts as water.
        if (hit.collider->CompareTag("Water")) return Ground::Water;
        bool passThrough = hit.collider->isTrigger || hit.collider->CompareTag("Player") ||
                           hit.collider->CompareTag("Body");
        if (!passThrough) {
            point = hit.point;
            return Ground::Land;
        }
        // Step just past what was hit and look on.
        constexpr float kStep = 0.01f;
        // The reach shrinks with the origin's descent: a pass-through hit 1500 down leaves 4000 -
        // 1500.01 = 2499.99.
        left -= hit.distance + kStep;
        origin = hit.point + Vector3::down() * kStep;
    }
    return Ground::None;
}

}  // namespace

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int /*areaMask*/, NavMeshPath& path) {
    path.ClearCorners();
    if (!Finite(sourcePosition) || !Finite(targetPosition)) return false;

    path.corners.push_back(sourcePosition);
    bool crossesWater = false;
    // A negative cornerCount acts as zero, leaving just the two ends.
    const int between = cornerCount > 0 ? cornerCount : 0;
    for (int i = 1; i <= between; ++i) {
        // With 8 corners between, t runs from 1/9 to 8/9, so neither end is repeated.
        float t = static_cast<float>(i) / static_cast<float>(between + 1);
        Vector3 straight = Vector3::Lerp(sourcePosition, targetPosition, t);
        Vector3 ground{};
        switch (GroundBelow(straight.x, straight.z, ground)) {
            case Ground::Land:
                path.corners.push_back(ground + Vector3::up() * heightAboveGround);
                break;
            case Ground::Water:
                crossesWater = true;  // no corner on the sea: the line spans it straight
                break;
            case Ground::None:
                path.corners.push_back(straight);
                break;
        }
    }
    path.corners.push_back(targetPosition);
    // A partial path still returns true; the status alone tells that water was crossed.
    path.status = crossesWater ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace sky
