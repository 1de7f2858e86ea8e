#include "content/world/WorldGenerator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.hpp"
#include "content/world/SeededRandom.hpp"

namespace sky {
namespace {

using Shape = WorldConfig::Shape;

// The shelf just off a coast lies this far under the surface; the ground
// then falls to the sea floor over a quarter of the island's radius.
constexpr float kShelf = 18;
// Trees and houses keep this far from a runway's edge.
constexpr float kRunwayClearance = 140;

float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

std::uint64_t IslandSeed(const WorldConfig& c, int island) {
    return SeededRandom::Mix(c.seed, 1000 + static_cast<std::uint64_t>(island));
}

// 0 at and beyond the coast, up to about 1 at the highest ground.
float Profile(Shape shape, float d, float detail, float roughness) {
    switch (shape) {
        case Shape::Hills: {
            float p = d < 1 ? std::pow(1 - d * d, 1.2f) : 0;
            return p * std::max(0.15f, 1 + roughness * 1.1f * detail);
        }
        case Shape::Cone: {
            float p = d < 1 ? std::pow(1 - d, 1.7f) : 0;
            if (d < 0.12f) p -= (0.12f - d) / 0.12f * 0.22f;  // the crater
            return p * (1 + roughness * 0.4f * detail);
        }
        case Shape::Plateau: {
            float p = Smooth((1 - d) / 0.2f);
            return p * (1 + roughness * 0.25f * detail);
        }
        case Shape::Atoll: {
            float p = Smooth(1 - std::fabs(d - 0.8f) / 0.17f);
            return p * std::max(0.0f, 1 + roughness * 0.6f * detail);
        }
        case Shape::Reef: {
            float p = d < 1 ? std::pow(1 - d, 0.7f) : 0;
            return p * std::max(0.0f, 0.35f + roughness * 1.3f * detail);
        }
    }
    return 0;
}

// A runway's level: the mean ground along its centre line, kept clear of the sea.
float RunwayLevel(const WorldConfig& c, int island, const WorldConfig::Airport& a) {
    if (a.elevation >= 0) return a.elevation;
    const auto& is = c.islands[static_cast<std::size_t>(island)];
    float dirX = std::sin(a.heading * Mathf::Deg2Rad), dirZ = std::cos(a.heading * Mathf::Deg2Rad);
    float sum = 0;
    constexpr int kSamples = 9;
    for (int i = 0; i < kSamples; ++i) {
        float t = (static_cast<float>(i) / (kSamples - 1) - 0.5f) * a.length;
        sum += WorldGenerator::RawHeight(c, island, is.x + a.x + dirX * t, is.z + a.z + dirZ * t);
    }
    return std::max(sum / kSamples, c.sea.level + 6);
}

// The approach beyond each end of a runway: the ground there stays under a
// surface that starts below the runway and rises gently outwards, so a
// plane flying a normal final (level over the last stretch, then a shallow
// glide) never meets a hill top, even on a strip set into high ground.
constexpr float kApproachLength = 2600;
constexpr float kApproachLevelRun = 900;   // ground kept under the runway this far out
constexpr float kApproachDip = 10;         // how far under it
constexpr float kApproachRise = 0.03f;     // then rising this much per unit outwards
constexpr float kApproachHalfWidth = 120;  // beyond the runway's own half width at the end...
constexpr float kApproachSpread = 0.12f;   // ...widening this much per unit outwards
constexpr float kApproachBlend = 300;      // to the natural ground beside it

void Levelling(const WorldConfig& c, WorldLayout::IslandGrid& g, const WorldLayout::Runway& r) {
    // Flat over every cell the runway touches, then a smooth ramp back to
    // the natural ground.
    const float flat = c.terrain.cellSize * 1.5f;
    const float ramp = c.terrain.cellSize * 4;
    const float level = r.center.y - WorldGenerator::kRunwayLift;
    Vector3 d = r.Direction();
    for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.columns; ++col) {
            float x = g.originX + static_cast<float>(col) * g.cellSize - r.center.x;
            float z = g.originZ + static_cast<float>(row) * g.cellSize - r.center.z;
            float& h = g.heights[static_cast<std::size_t>(row * g.columns + col)];
            float beyond = std::fabs(x * d.x + z * d.z) - r.length * 0.5f;
            float side = std::fabs(x * d.z - z * d.x);
            float along = beyond - flat;
            float across = side - (r.width * 0.5f + flat);
            float dist = std::hypot(std::max(0.0f, along), std::max(0.0f, across));
            if (dist < ramp) {
                float w = 1 - Smooth(dist / ramp);
                h += (level - h) * w;
            }
            // The cut starts past the flat end, so the runway's own ground stays level.
            if (beyond > flat && beyond < kApproachLength + kApproachBlend) {
                float ceiling = level - kApproachDip * Smooth((beyond - flat) / ramp) +
                                std::max(0.0f, beyond - kApproachLevelRun) * kApproachRise;
                if (h <= ceiling) continue;
                float halfWidth = r.width * 0.5f + kApproachHalfWidth + beyond * kApproachSpread;
                float out = std::hypot(std::max(0.0f, side - halfWidth), std::max(0.0f, beyond - kApproachLength));
                float w = 1 - Smooth(out / kApproachBlend);
                h -= (h - ceiling) * w;
            }
        }
}

// Trees and houses also keep out of each approach (the climb-out the other
// way), where a plane is low over the ground.
bool NearRunway(const WorldLayout& w, float x, float z, float margin) {
    for (const auto& r : w.runways) {
        if (r.Covers(x, z, margin)) return true;
        Vector3 d = r.Direction();
        float dx = x - r.center.x, dz = z - r.center.z;
        float beyond = std::fabs(dx * d.x + dz * d.z) - r.length * 0.5f, across = std::fabs(dx * d.z - dz * d.x);
        if (beyond <= kApproachLength && across <= r.width * 0.5f + kApproachHalfWidth + beyond * kApproachSpread + margin)
            return true;
    }
    return false;
}

bool NearBuilding(const WorldLayout& w, float x, float z, float gap) {
    for (const auto& b : w.buildings) {
        float reach = std::max(b.size.x, b.size.z) * 0.75f + gap;
        if (std::fabs(b.base.x - x) < reach && std::fabs(b.base.z - z) < reach) return true;
    }
    return false;
}

// The lowest and highest ground under a footprint.
void Footprint(const WorldLayout::IslandGrid& g, float x, float z, float w, float d, float yaw, float& lo,
               float& hi) {
    float s = std::sin(yaw * Mathf::Deg2Rad), co = std::cos(yaw * Mathf::Deg2Rad);
    lo = hi = g.Sample(x, z);
    for (float u : {-0.5f, 0.5f})
        for (float v : {-0.5f, 0.5f}) {
            float px = x + u * w * co + v * d * s, pz = z - u * w * s + v * d * co;
            float h = g.Sample(px, pz);
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
}

WorldLayout::Building Place(const WorldLayout::IslandGrid& g, std::string name, std::string town, float x, float z,
                            float w, float h, float d, float yaw, WorldConfig::BuildingKind kind, bool demolishable,
                            int variant) {
    float lo = 0, hi = 0;
    Footprint(g, x, z, w, d, yaw, lo, hi);
    WorldLayout::Building b;
    b.name = std::move(name);
    b.town = std::move(town);
    // Sunk a little so no slope shows under a corner.
    b.base = {x, lo - 1, z};
    b.size = {w, (hi - lo) + h + 1, d};
    b.yaw = yaw;
    b.kind = kind;
    b.demolishable = demolishable;
    b.variant = variant;
    return b;
}

}  // namespace

float WorldGenerator::RawHeight(const WorldConfig& c, int island, float x, float z) {
    const auto& is = c.islands[static_cast<std::size_t>(island)];
    const std::uint64_t seed = IslandSeed(c, island);
    float dx = x - is.x, dz = z - is.z;
    float dist = std::hypot(dx, dz);
    float angle = std::atan2(dz, dx);
    // The coastline wanders: noise read around a circle joins up with itself.
    float coast = 1 + 0.15f * SeededRandom::Noise(SeededRandom::Mix(seed, 1), std::cos(angle) * 1.6f + 7,
                                                  std::sin(angle) * 1.6f + 7) +
                  0.05f * SeededRandom::Noise(SeededRandom::Mix(seed, 2), std::cos(angle) * 4.5f + 3,
                                              std::sin(angle) * 4.5f + 3);
    float d = dist / (is.radius * coast);
    float scale = std::max(400.0f, is.radius * 0.35f);
    float detail = SeededRandom::Fractal(SeededRandom::Mix(seed, 3), x / scale, z / scale, 4);
    float land = Profile(is.shape, d, detail, is.roughness);
    float base = c.sea.level - kShelf;
    if (d > 1) base = Mathf::Lerp(base, c.terrain.seaFloor, (d - 1) / 0.25f);
    // An atoll's lagoon is shallow and bright, not a deep hole.
    if (is.shape == Shape::Atoll && d < 0.8f) base = c.sea.level - 7;
    return base + (is.height + kShelf) * land;
}

WorldLayout WorldGenerator::Generate(const WorldConfig& c) {
    WorldLayout w;
    w.seaLevel = c.sea.level;
    w.seaDepth = c.sea.depth;
    w.seaExtent = c.sea.extent;
    w.seaColor = c.sea.color;
    w.bands = c.terrain.bands;

    for (const auto& a : c.airports) {
        int island = c.IslandIndex(a.island);
        const auto& is = c.islands[static_cast<std::size_t>(island)];
        WorldLayout::Runway r;
        r.name = a.name;
        r.island = a.island;
        r.tag = a.tag;
        r.heading = a.heading;
        r.length = a.length;
        r.width = a.width;
        r.tower = a.tower;
        r.center = {is.x + a.x, RunwayLevel(c, island, a) + kRunwayLift, is.z + a.z};
        w.runways.push_back(r);
    }

    const float cell = c.terrain.cellSize;
    for (std::size_t i = 0; i < c.islands.size(); ++i) {
        const auto& is = c.islands[i];
        WorldLayout::IslandGrid g;
        g.name = is.name;
        g.shape = is.shape;
        g.cellSize = cell;
        // Out past the coast far enough for the shelf to drop to the floor.
        float reach = is.radius * 1.45f;
        int cells = std::max(2, static_cast<int>(std::ceil(2 * reach / cell)));
        g.columns = g.rows = cells + 1;
        g.originX = is.x - static_cast<float>(cells) * cell * 0.5f;
        g.originZ = is.z - static_cast<float>(cells) * cell * 0.5f;
        g.heights.resize(static_cast<std::size_t>(g.columns * g.rows));
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.columns; ++col)
                g.heights[static_cast<std::size_t>(row * g.columns + col)] =
                    RawHeight(c, static_cast<int>(i), g.originX + static_cast<float>(col) * cell,
                              g.originZ + static_cast<float>(row) * cell);
        for (const auto& r : w.runways)
            if (r.island == is.name) Levelling(c, g, r);
        w.islands.push_back(std::move(g));
    }

    auto grid = [&](const std::string& island) -> const WorldLayout::IslandGrid& {
        return w.islands[static_cast<std::size_t>(c.IslandIndex(island))];
    };

    for (std::size_t t = 0; t < c.towns.size(); ++t) {
        const auto& town = c.towns[t];
        const auto& is = c.islands[static_cast<std::size_t>(c.IslandIndex(town.island))];
        const auto& g = grid(town.island);
        float tx = is.x + town.x, tz = is.z + town.z;
        for (const auto& b : town.buildings)
            w.buildings.push_back(Place(g, b.name, town.name, tx + b.x, tz + b.z, b.width, b.height, b.depth, b.yaw,
                                        b.kind, b.demolishable, 0));
        SeededRandom rnd(SeededRandom::Mix(c.seed, 5000 + t));
        int placed = 0;
        for (int attempt = 0; attempt < town.houses * 12 && placed < town.houses; ++attempt) {
            float a = rnd.Range(0.0f, 2 * Mathf::PI);
            float r = town.radius * std::sqrt(rnd.Value());
            float x = tx + std::cos(a) * r, z = tz + std::sin(a) * r;
            float width = rnd.Range(18.0f, 32.0f), depth = rnd.Range(14.0f, 24.0f), height = rnd.Range(12.0f, 24.0f);
            // Streets: houses face the town's middle.
            float yaw = std::atan2(tx - x, tz - z) * Mathf::Rad2Deg + static_cast<float>(rnd.Range(0, 3)) * 90.0f;
            int variant = rnd.Range(0, 3);
            if (g.Sample(x, z) < c.sea.level + 4 || NearRunway(w, x, z, kRunwayClearance) || NearBuilding(w, x, z, 12))
                continue;
            ++placed;
            w.buildings.push_back(Place(g, town.name + "House" + std::to_string(placed), town.name, x, z, width, height,
                                        depth, yaw, WorldConfig::BuildingKind::House, false, variant));
        }
    }

    for (const auto& t : c.targets) {
        const auto& is = c.islands[static_cast<std::size_t>(c.IslandIndex(t.island))];
        WorldLayout::Target target;
        target.name = t.name;
        target.kind = t.kind;
        target.yaw = t.yaw;
        target.scale = t.scale;
        float x = is.x + t.x, z = is.z + t.z;
        float ground = grid(t.island).Sample(x, z);
        // A wreck may lie in the shallows; the others stand on dry ground.
        float y = t.kind == WorldConfig::TargetKind::Wreck ? std::max(ground, c.sea.level - 3)
                                                           : std::max(ground, c.sea.level + 1);
        target.position = {x, y, z};
        w.targets.push_back(target);
    }

    // Trees last, so they keep clear of everything placed before.
    const float treeLine = c.terrain.treeLine;
    for (std::size_t i = 0; i < c.islands.size(); ++i) {
        const auto& is = c.islands[i];
        const auto& g = w.islands[i];
        SeededRandom rnd(SeededRandom::Mix(c.seed, 9000 + i));
        int placed = 0;
        for (int attempt = 0; attempt < is.trees * 10 && placed < is.trees; ++attempt) {
            float a = rnd.Range(0.0f, 2 * Mathf::PI);
            float r = is.radius * std::sqrt(rnd.Value());
            float x = is.x + std::cos(a) * r, z = is.z + std::sin(a) * r;
            float scale = rnd.Range(0.7f, 1.4f), yaw = rnd.Range(0.0f, 360.0f);
            float h = g.Sample(x, z);
            float slope = std::fabs(g.Sample(x + 20, z) - g.Sample(x - 20, z)) +
                          std::fabs(g.Sample(x, z + 20) - g.Sample(x, z - 20));
            if (h < c.sea.level + (is.palms ? 3 : 10) || h > treeLine || slope > 40) continue;
            if (NearRunway(w, x, z, kRunwayClearance) || NearBuilding(w, x, z, 20)) continue;
            bool inTown = false;
            for (const auto& town : c.towns) {
                const auto& ti = c.islands[static_cast<std::size_t>(c.IslandIndex(town.island))];
                inTown = inTown || std::hypot(x - ti.x - town.x, z - ti.z - town.z) < town.radius * 0.8f;
            }
            if (inTown) continue;
            ++placed;
            w.trees.push_back({is.name, {x, h - 1, z}, scale, yaw, is.palms});
        }
    }

    for (const auto& b : c.boats) {
        WorldLayout::Boat boat;
        boat.name = b.name;
        boat.kind = b.kind;
        boat.speed = b.speed;
        for (auto [x, z] : b.path) boat.path.push_back({x, c.sea.level, z});
        w.boats.push_back(boat);
    }
    return w;
}

}  // namespace sky
