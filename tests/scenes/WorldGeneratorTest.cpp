/*
 * Generates the world from the config in the source tree and checks what the rest of the game
 * relies on: the same seed repeats the same layout, islands stand out of the sea, runways lie on
 * level ground with clear approaches, and trees and houses keep off them. Each generator test
 * loads the config through GameWorld, asserts that it is there and probes a layout of its own, so
 * no layout passes from one test to another. The last test needs no config and samples a small
 * hand-made grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/DataDir.hpp"
#include "content/world/WorldGenerator.hpp"
#include "content/world/WorldLoader.hpp"

namespace sky {
namespace {

// A failed load is reported with EXPECT, because gtest's ASSERT cannot be used in a function that
// returns a value. The returned pointer may therefore be null, and callers assert it before they
// dereference it.
std::shared_ptr<const WorldConfig> GameWorld() {
    auto r = WorldLoader::Load(DataDir::SourceTree());
    EXPECT_TRUE(r) << r.error;
    return r.world;
}

// The sizes are compared first, so that the loops below can index b with a's counts. Only the
// fields read here decide the result: two layouts that differ in, say, a runway's length still
// count as the same.
bool SameLayout(const WorldLayout& a, const WorldLayout& b) {
    if (a.islands.size() != b.islands.size() || a.trees.size() != b.trees.size() ||
        a.buildings.size() != b.buildings.size() || a.runways.size() != b.runways.size())
        return false;
    for (std::size_t i = 0; i < a.islands.size(); ++i)
        if (a.islands[i].heights != b.islands[i].heights) return false;
    for (std::size_t i = 0; i < a.trees.size(); ++i)
        if (a.trees[i].position != b.trees[i].position || a.trees[i].scale != b.trees[i].scale) return false;
    for (std::size_t i = 0; i < a.buildings.size(); ++i)
        if (a.buildings[i].base != b.buildings[i].base || a.buildings[i].size != b.buildings[i].size) return false;
    for (std::size_t i = 0; i < a.runways.size(); ++i)
        if (a.runways[i].center != b.runways[i].center) return false;
    return true;
}

TEST(WorldGenerator, Generate_IsTheSameWorldEveryTimeAndTheSeedChangesIt) {
    auto config = GameWorld();
    ASSERT_TRUE(config);
    WorldLayout first = WorldGenerator::Generate(*config);
    WorldLayout again = WorldGenerator::Generate(*config);
    EXPECT_TRUE(SameLayout(first, again));

    // The loaded config is const, so the seed is changed on a copy. All else stays equal, which
    // leaves the seed as the only cause of a difference.
    WorldConfig reseeded = *config;
    reseeded.seed += 1;
    EXPECT_FALSE(SameLayout(first, WorldGenerator::Generate(reseeded)));
}

TEST(WorldGenerator, Generate_GivesEveryIslandLandAboveTheSeaAndSeaFloorAroundIt) {
    auto config = GameWorld();
    ASSERT_TRUE(config);
    WorldLayout w = WorldGenerator::Generate(*config);
    EXPECT_FLOAT_EQ(w.seaLevel, 12);
    ASSERT_EQ(w.islands.size(), config->islands.size());
    for (std::size_t i = 0; i < w.islands.size(); ++i) {
        const auto& g = w.islands[i];
        int land = 0;
        // Each comparison adds 0 or 1, so this counts the grid points strictly above the sea.
        for (float h : g.heights) land += h > w.seaLevel;
        EXPECT_GT(land, 0) << g.name << " has no dry land";
        // The grid's corners lie out at sea, so islands never meet at an edge.
        EXPECT_LT(g.At(0, 0), w.seaLevel) << g.name;
        EXPECT_LT(g.At(g.columns - 1, g.rows - 1), w.seaLevel) << g.name;
    }
}

TEST(WorldGenerator, Generate_LevelsTheGroundUnderEveryRunwayAboveTheSea) {
    auto config = GameWorld();
    ASSERT_TRUE(config);
    WorldLayout w = WorldGenerator::Generate(*config);
    ASSERT_GE(w.runways.size(), 4u) << "at least four airports";
    std::set<std::string> tags;
    for (const auto& r : w.runways) {
        tags.insert(r.tag);
        EXPECT_GT(r.center.y, w.seaLevel + 5) << r.name;
        // Swapping x and z and negating one gives a quarter turn in the ground plane: a direction
        // of (0, 0, 1) gives a side of (1, 0, 0).
        Vector3 d = r.Direction(), side{d.z, 0, -d.x};
        // Across and along the whole runway the ground sits just under its surface.
        for (float along : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f})
            for (float across : {-0.5f, 0.0f, 0.5f}) {
                // Both factors are fractions of the full length and width, so plus and minus 0.5
                // land exactly on the runway's ends and edges.
                Vector3 p = r.center + d * (along * r.length) + side * (across * r.width);
                EXPECT_NEAR(w.GroundHeight(p.x, p.z), r.center.y - WorldGenerator::kRunwayLift, 0.01f)
                    << r.name << " at " << along << ", " << across;
            }
        // The start point lies 80 in from one end: on a runway 1000 long that is 500 - 80 = 420
        // from the centre.
        EXPECT_NEAR((r.StartPoint(80) - r.center).magnitude(), r.length * 0.5f - 80, 0.01f);
    }
    EXPECT_EQ(tags.size(), w.runways.size()) << "each airport volume has its own tag";
    EXPECT_TRUE(tags.count("Airport2")) << "levels land at the airport tagged Airport2";
}

TEST(WorldGenerator, Generate_KeepsEveryApproachUnderTheRunwayNearItAndUnderAShallowSlopeFarther) {
    // A strip set into high ground had hill tops on its final, under the
    // path a plane flies level just before the runway.
    auto config = GameWorld();
    ASSERT_TRUE(config);
    WorldLayout w = WorldGenerator::Generate(*config);
    for (const auto& r : w.runways) {
        const float level = r.center.y - WorldGenerator::kRunwayLift;
        Vector3 d = r.Direction(), side{d.z, 0, -d.x};
        // Both ends are probed on the centre line and along both edges. At 1400 out the ceiling is
        // (1400 - 900) * 0.04 = 20 above the level ground, and at 2500 it is 64 above.
        for (float end : {-1.0f, 1.0f})
            for (float beyond = 50; beyond <= 2500; beyond += 50)
                for (float across : {-1.0f, 0.0f, 1.0f}) {
                    Vector3 p = r.center + d * (end * (r.length * 0.5f + beyond)) + side * (across * r.width * 0.5f);
                    // Within the level run the ground stays under the runway; beyond it rises no faster than 1 in 25.
                    float ceiling = level + (beyond <= 900 ? 0.0f : (beyond - 900) * 0.04f);
                    EXPECT_LE(w.GroundHeight(p.x, p.z), ceiling)
                        << r.name << " end " << end << ", " << beyond << " out, " << across << " across";
                }
        // Trees stand clear of the approach too.
        for (const auto& t : w.trees) {
            Vector3 off = t.position - r.center;
            // Dropping the sign treats both ends alike, and taking off half the length leaves the
            // distance past the end. It is negative for a tree alongside the runway, which this
            // check passes over.
            float beyond = std::fabs(Vector3::Dot(off, d)) - r.length * 0.5f;
            if (beyond > 0 && beyond < 2500) {
                EXPECT_GT(std::fabs(Vector3::Dot(off, side)), r.width * 0.5f + 100) << r.name;
            }
        }
    }
}

TEST(WorldGenerator, Generate_KeepsTreesAndHousesOffRunwaysAndOutOfTheSea) {
    auto config = GameWorld();
    ASSERT_TRUE(config);
    WorldLayout w = WorldGenerator::Generate(*config);
    EXPECT_GT(w.trees.size(), 100u);
    for (const auto& t : w.trees) {
        EXPECT_GT(t.position.y, w.seaLevel) << t.island;
        for (const auto& r : w.runways) EXPECT_FALSE(r.Covers(t.position.x, t.position.z, 100)) << r.name;
    }
    int houses = 0;
    for (const auto& b : w.buildings) {
        // Demolishable buildings are not counted as houses, and the runway check below exempts
        // them too.
        houses += b.kind == WorldConfig::BuildingKind::House && !b.demolishable;
        // The top is tested, not the base, so a building may have its foot below sea level.
        EXPECT_GT(b.base.y + b.size.y, w.seaLevel) << b.name;
        for (const auto& r : w.runways)
            if (!b.demolishable) {
                EXPECT_FALSE(r.Covers(b.base.x, b.base.z, 100)) << b.name << " on " << r.name;
            }
    }
    EXPECT_GT(houses, 20);
    EXPECT_EQ(w.targets.size(), config->targets.size());
}

// Each half of the cell is a flat triangle. At (7.5, 2.5) that gives 7.5 + 7.5 = 15, where
// blending all four corners would give 14.375, so the off-diagonal points tell the two methods
// apart.
TEST(WorldLayout, Sample_FollowsTheSameTrianglesAsTheGroundCollider) {
    WorldLayout::IslandGrid g;
    g.columns = g.rows = 2;
    g.cellSize = 10;
    g.heights = {0, 10, 20, 40};  // (0,0) (1,0) (0,1) (1,1)
    EXPECT_FLOAT_EQ(g.Sample(0, 0), 0);
    EXPECT_FLOAT_EQ(g.Sample(10, 10), 40);
    // Either side of the (0,0)–(1,1) diagonal.
    EXPECT_FLOAT_EQ(g.Sample(7.5f, 2.5f), 0 + 10 * 0.75f + 30 * 0.25f);
    EXPECT_FLOAT_EQ(g.Sample(2.5f, 7.5f), 0 + 20 * 0.25f + 20 * 0.75f);
    EXPECT_FLOAT_EQ(g.Sample(-50, -50), 0) << "the nearest edge outside the grid";
}

}  // namespace
}  // namespace sky
