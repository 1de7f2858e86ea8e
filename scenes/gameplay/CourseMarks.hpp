#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class AudioClip;
class Entity;
class Material;
class Mesh;
class MeshRenderer;
class SphereCollider;

// The marks a level and a mission both lay over the world: checkpoint routes,
// rings to fly through and the tall beacons. Sizes and looks live here once,
// because the demo pilot and the player both rely on them being the same
// wherever they fly.
class CourseMarks {
public:
    static constexpr float kCheckpointRadius = 55;  // the drawn ring
    static constexpr float kCheckpointReach = 75;   // the trigger: a little kinder than the ring
    static constexpr float kRingRadius = 32;
    static constexpr float kRingReach = 30;  // the plane's body must pass inside
    static constexpr float kBeaconHeight = 700;

    // A lit material; a see-through one is drawn from both sides, as a beacon's column is.
    static std::shared_ptr<Material> Glow(const char* name, Color color, Color emission,
                                          bool seeThrough = false);
    // Draws `mesh` on `e`; marks cast no shadow, so they never darken the ground they hang over.
    static MeshRenderer* Draw(Entity& e, const std::shared_ptr<Mesh>& mesh,
                              const std::shared_ptr<Material>& material);
    static SphereCollider* Trigger(Entity& e, float radius);
    // A ring stands upright with its hole along `heading`.
    static Quaternion Upright(float heading);
    // Degrees from +z toward +x, the way from `from` to `to`.
    static float HeadingOf(Vector3 from, Vector3 to);

    // A tall see-through column that can be seen from far off, standing at `localBase`.
    static Entity* Beacon(Entity& parent, Vector3 localBase,
                          const std::shared_ptr<Material>& material);
    // The checkpoints in flying order under a "Route" whose manager shows `target` after the last.
    static Entity* Route(Entity& parent, const std::vector<Vector3>& points, Vector3 from,
                         Entity* target);
    // Ring `number` (from 1) under `rings`, chiming as it is flown through.
    static Entity* Ring(Entity& rings, std::size_t number, Vector3 at, float heading,
                        const std::shared_ptr<Material>& material,
                        const std::shared_ptr<AudioClip>& chime);
};

}  // namespace sky
