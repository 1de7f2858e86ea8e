#pragma once
#include "engine/gfx/Mesh.hpp"
#include "content/world/WorldLayout.hpp"

namespace sky {

// The low-poly shapes of the world, each merged into one vertex-coloured
// mesh whose origin is at the foot of the object (buildings, targets, trees)
// or at the waterline (boats).
class WorldMeshes {
public:
    static Mesh Building(const WorldLayout::Building& b);
    static Mesh Target(WorldConfig::TargetKind kind);
    static Mesh Pine();
    static Mesh Palm();
    static Mesh Boat(WorldConfig::BoatKind kind);
    // A runway's surface with its markings, top face at y = 0.
    static Mesh Runway(float length, float width);
    static Mesh Tower();
    static Mesh Hangar();
    // How big a target's solid part is (its collider), base at y = 0.
    static Vector3 TargetSize(WorldConfig::TargetKind kind);
    // Half length, half beam and draft of a hull.
    static Vector3 BoatHull(WorldConfig::BoatKind kind);
};

}  // namespace sky
