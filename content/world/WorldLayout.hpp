#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.hpp"
#include "content/world/WorldConfig.hpp"

namespace sky {

// Everything the generator decided, as plain data: the islands' height
// grids and where each runway, building, tree, target and boat stands.
// Deciding is kept apart from building entities so the same world can be
// checked without an engine and made once, at start-up, for every scene.
struct WorldLayout {
    struct IslandGrid {
        std::string name;
        WorldConfig::Shape shape = WorldConfig::Shape::Hills;
        float originX = 0, originZ = 0;  // world position of sample (0, 0)
        float cellSize = 100;
        int columns = 0, rows = 0;       // samples along x and along z
        std::vector<float> heights;      // world heights, row by row
        float At(int column, int row) const {
            return heights[static_cast<std::size_t>(row * columns + column)];
        }
        // Height of the surface at a world point, on the same two triangles
        // per cell that the ground collider uses; the nearest edge outside.
        float Sample(float x, float z) const;
        bool Contains(float x, float z) const;
    };
    struct Runway {
        std::string name, island, tag;
        Vector3 center;          // middle of the runway's top surface
        float heading = 0;       // degrees, the take-off direction
        float length = 0, width = 0;
        bool tower = true;
        Vector3 Direction() const;
        // Where a plane lines up: `fromThreshold` units in from the start end.
        Vector3 StartPoint(float fromThreshold = 80) const;
        // Whether a world point (x, z) lies on the runway grown by `margin`.
        bool Covers(float x, float z, float margin) const;
    };
    struct Building {
        std::string name, town;
        Vector3 base;            // centre of the footprint, at its lowest ground
        Vector3 size;            // width, height from base to roof line, depth
        float yaw = 0;
        WorldConfig::BuildingKind kind = WorldConfig::BuildingKind::House;
        bool demolishable = false;
        int variant = 0;         // colour scheme
    };
    struct Tree {
        std::string island;
        Vector3 position;
        float scale = 1;
        float yaw = 0;
        bool palm = false;
    };
    struct Target {
        std::string name;
        Vector3 position;
        float yaw = 0, scale = 1;
        WorldConfig::TargetKind kind = WorldConfig::TargetKind::Lighthouse;
    };
    struct Boat {
        std::string name;
        WorldConfig::BoatKind kind = WorldConfig::BoatKind::Sailboat;
        float speed = 20;
        std::vector<Vector3> path;  // at sea level, looped
    };

    float seaLevel = 12;
    float seaDepth = 300;
    float seaExtent = 80000;
    Color seaColor;
    std::vector<WorldConfig::Band> bands;
    std::vector<IslandGrid> islands;
    std::vector<Runway> runways;
    std::vector<Building> buildings;
    std::vector<Tree> trees;
    std::vector<Target> targets;
    std::vector<Boat> boats;

    // The ground (or sea floor) height at a world point: the island whose
    // grid holds it, else the deepest sea floor.
    float GroundHeight(float x, float z) const;
    const Runway* FindRunway(const std::string& name) const;
};

}  // namespace sky
