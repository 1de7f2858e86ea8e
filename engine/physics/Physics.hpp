#pragma once
#include <limits>
#include <vector>

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace sky {

class Collider;

// Queries on the current engine's physics world. They see colliders as they
// stand right now (changes since the last step included). Triggers are skipped
// unless asked for; wheels are never hit.
struct Physics {
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        bool hitTriggers = false);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        bool hitTriggers = false);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, bool hitTriggers = false);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion rotation = Quaternion::identity(),
                                             bool hitTriggers = false);

    // (0, -9.81, 0) unless changed.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
};

}  // namespace sky
