#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.hpp"

namespace sky {

// The archipelago as data/world.json describes it. Places on an island are
// given relative to the island's centre; boat routes in world units. The
// loader has checked everything, so the generator trusts these values.
struct WorldConfig {
    struct Sea {
        float level = 12;       // the surface every splash and sink assumes
        float depth = 300;      // of the water volume below the surface
        float extent = 80000;   // side of the square of sea around the origin
        Color color{0.16f, 0.42f, 0.62f, 1};
    };
    struct Band {
        float from = 0;  // world height
        Color color;
    };
    struct Terrain {
        float cellSize = 100;     // between height samples
        float seaFloor = -80;     // how deep the shelf around an island drops
        float treeLine = 300;     // no trees grow above this height
        std::vector<Band> bands;  // lowest first
    };
    enum class Shape { Hills, Cone, Plateau, Atoll, Reef };
    struct Island {
        std::string name;
        float x = 0, z = 0;
        float radius = 1000;   // to the coast, roughly
        float height = 200;    // above the sea at the highest point
        Shape shape = Shape::Hills;
        float roughness = 0.3f;  // 0 smooth … 1 craggy
        int trees = 0;
        bool palms = false;      // palms instead of pines
    };
    struct Airport {
        std::string name;
        std::string island;
        std::string tag;        // the airport volume's tag, e.g. "Airport2"
        float x = 0, z = 0;     // runway centre, from the island's centre
        float heading = 0;      // degrees from +z toward +x, the take-off direction
        float length = 1500;
        float width = 80;
        float elevation = -1;   // world height of the runway; < 0: from the ground
        bool tower = true;
    };
    enum class BuildingKind { House, Warehouse, ClockTower, Factory, Dome };
    struct Building {
        std::string name;
        float x = 0, z = 0;     // from the island's centre
        float width = 40, depth = 30, height = 30;
        float yaw = 0;
        BuildingKind kind = BuildingKind::Warehouse;
        bool demolishable = true;
    };
    struct Town {
        std::string name;
        std::string island;
        float x = 0, z = 0;
        float radius = 400;
        int houses = 10;        // small houses scattered by the seed
        std::vector<Building> buildings;
    };
    enum class TargetKind { Lighthouse, Wreck, Dome, Mast };
    struct Target {
        std::string name;
        std::string island;
        float x = 0, z = 0;
        float scale = 1;
        float yaw = 0;
        TargetKind kind = TargetKind::Lighthouse;
    };
    enum class BoatKind { Sailboat, Ferry, Freighter };
    struct Boat {
        std::string name;
        BoatKind kind = BoatKind::Sailboat;
        float speed = 20;   // world units per second
        std::vector<std::pair<float, float>> path;  // [x, z] points, looped
    };

    std::uint64_t seed = 1;
    Sea sea;
    Terrain terrain;
    std::vector<Island> islands;
    std::vector<Airport> airports;
    std::vector<Town> towns;
    std::vector<Target> targets;
    std::vector<Boat> boats;

    // Index of an island by name, or -1.
    int IslandIndex(const std::string& name) const;
};

}  // namespace sky
