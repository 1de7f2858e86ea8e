#pragma once
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "content/levels/LevelPlan.hpp"

namespace sky {

class Entity;
class Text;
struct WorldLayout;

// Builds one level's content, inactive until the level bootstrap picks it:
//   Levels/Level<n>                  Level (the script), ControlTower (its
//                                    script), Timer and LevelClock when timed
//     Tasks/Task<k>                  one per task, in play order; a Timer when
//                                    the task has its own clock
//       Route                        CheckPointsManager; its Target is the goal
//         CheckPoint<i>              in flying order, only the next one shows
//       Goal                         land: the task zone over the runway
//                                    (Task_Complete on a trigger box, facing the
//                                    way to land) with its markers and beacon
//       Freighter                    ship: the moving "Target" of the level
//       Calls/Call<i>                ControlTowerInst volumes
//     CutScenes/CutScene<k>          after task k: a camera and a caption
//     Rings/Ring<i>                  RingScript
// A target or building task's goal is the world's own object
// (World/Targets/<name>, World/Towns/<town>/<name>): the route hides it until
// the last checkpoint is flown, then shows it and points the radar at it.
class LevelBuilder {
public:
    // What all levels of the scene share.
    struct Scene {
        const WorldLayout* world = nullptr;
        Entity* worldRoot = nullptr;  // <root>/World
        Text* towerText = nullptr;
        Entity* levelFailed = nullptr;
        Text* clockText = nullptr;
        bool beacons = true;  // a beacon over a world target or building (for the level that plays)
    };

    static Entity* Build(const LevelPlan::Level& level, int number, const Scene& scene, Entity* parent);

    // The world object a target or building task flies into, or null.
    static Entity* WorldObject(const LevelPlan::Task& task, const Scene& scene);
    // Where the level's plane rests before take-off: the start runway's
    // threshold, `rideHeight` above it, nose along the runway.
    static Vector3 StartPosition(const LevelPlan::Level& level, const WorldLayout& world, float rideHeight);
    static Quaternion StartRotation(const LevelPlan::Level& level, const WorldLayout& world);
};

}  // namespace sky
