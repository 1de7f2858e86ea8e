#pragma once
#include "content/world/WorldConfig.hpp"
#include "content/world/WorldLayout.hpp"

namespace sky {

// Turns a checked world description into a layout. Only the seed decides
// what the file leaves open (coastlines, hills, where houses and trees
// go), so one file always gives the same world.
class WorldGenerator {
public:
    static WorldLayout Generate(const WorldConfig& config);

    // The ground of one island before any runway is levelled into it.
    static float RawHeight(const WorldConfig& config, int island, float x, float z);

    // Runways sit this far above the levelled ground, so wheels and their
    // sensors meet the runway rather than the terrain under it.
    static constexpr float kRunwayLift = 0.3f;
};

}  // namespace sky
