#include "scenes/world/WorldBuilder.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <map>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "engine/gfx/StaticBatching.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/gfx/Matrix4x4.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/aircraft/DestroyBuilding.hpp"
#include "game/aircraft/waterEffect.hpp"
#include "content/world/SeededRandom.hpp"
#include "content/world/WorldGenerator.hpp"
#include "game/presentation/BoatRoute.hpp"
#include "game/presentation/CloudFade.hpp"
#include "game/presentation/ObjectFogController.hpp"
#include "game/presentation/PlaneShadow.hpp"
#include "scenes/world/CloudTrigger.hpp"
#include "scenes/world/MeshKit.hpp"
#include "scenes/world/WorldMeshes.hpp"

namespace sky {
namespace {

// Batches are cut into squares this wide, so the camera's culling still
// drops the islands behind it.
constexpr float kBatchCell = 9000;
constexpr float kSnowLine = 760;
constexpr Color kSnow = Color::Hex(0xf2f5f8);

// The sea's colours come from its vertices (depth), so the material is white;
// the specular highlight is the sun's glint on the water.
std::shared_ptr<Material> SeaMaterial() {
    auto m = std::make_shared<Material>("Sea", Color::white());
    m->renderQueue = Material::kGeometryQueue + 20;  // after the islands, which stand out of it
    m->doubleSided = true;
    m->SetFloat("_Specular", 0.55f);
    return m;
}

// The islands' ground has a material of its own, so its low parts can carry
// the coastal mist (height fog) without misting the houses and runways.
std::shared_ptr<Material> TerrainMaterial() {
    auto m = std::make_shared<Material>("Terrain", Color::white());
    m->renderQueue = Material::kGeometryQueue + 10;  // after the runways and towns on it
    m->SetFloat("_FogRelativeWorldOrLocal", 1);
    m->SetColor("_FogColor", Color{0.8f, 0.86f, 0.9f, 1});
    m->SetFloat("_FogMin", 0);
    m->SetFloat("_FogMax", 60);
    m->SetFloat("_FogFalloff", 3);
    m->SetFloat("_STANDARD_FOG", 1);
    m->SetFloat("_ANIMATION", 1);
    m->SetFloat("_FogWaveSpeedX", 0.3f);
    m->SetFloat("_FogWaveSpeedZ", 0.2f);
    m->SetFloat("_FogWaveAmplitudeX", 4);
    m->SetFloat("_FogWaveAmplitudeZ", 3);
    m->SetFloat("_FogWaveFreqX", 0.004f);
    m->SetFloat("_FogWaveFreqZ", 0.005f);
    return m;
}

// The sea's colour at a depth: pale turquoise over sand, the open sea's own
// colour from the shelf's edge down.
Color SeaColorAt(const WorldLayout& w, float x, float z) {
    const float depth = w.seaLevel - w.GroundHeight(x, z);
    const Color shallow = Color::Lerp(w.seaColor, Color::Hex(0x4fd0c8), 0.75f);
    const Color deep = Color{w.seaColor.r * 0.8f, w.seaColor.g * 0.85f, w.seaColor.b * 0.95f, 1};
    if (depth <= 4) return shallow;
    const float t = Mathf::Clamp01((depth - 4) / 70);
    return Color::Lerp(Color::Lerp(shallow, w.seaColor, Mathf::Clamp01(t * 1.6f)), deep, t * t);
}

// Whether one island's ground stands clear of the water all over a square
// and a ground cell round it. The ground is flat between the corners of its
// cells, so checking every corner there is checking the whole surface.
bool DryLand(const WorldLayout& w, float x0, float z0, float size) {
    for (const WorldLayout::IslandGrid& g : w.islands) {
        const float margin = g.cellSize;
        if (!g.Contains(x0 - margin, z0 - margin) || !g.Contains(x0 + size + margin, z0 + size + margin)) continue;
        const int c0 = static_cast<int>(std::floor((x0 - margin - g.originX) / g.cellSize));
        const int c1 = static_cast<int>(std::ceil((x0 + size + margin - g.originX) / g.cellSize));
        const int r0 = static_cast<int>(std::floor((z0 - margin - g.originZ) / g.cellSize));
        const int r1 = static_cast<int>(std::ceil((z0 + size + margin - g.originZ) / g.cellSize));
        for (int row = std::max(r0, 0); row <= std::min(r1, g.rows - 1); ++row)
            for (int col = std::max(c0, 0); col <= std::min(c1, g.columns - 1); ++col)
                if (g.At(col, row) < w.seaLevel + 2) return false;
        return true;
    }
    return false;
}

// The sea surface as square cells: large out at sea, split in four down to
// a few hundred metres where an island's shelf is under them, so the depth
// colour follows the coast. The sea is flat, so cells of different sizes
// meeting along an edge leave no gaps.
void SeaCells(const WorldLayout& w, float x0, float z0, float size, int depth, std::vector<Vector3>& v,
              std::vector<Color>& c, std::vector<std::uint32_t>& t) {
    bool shelf = false;
    if (depth > 0) {
        // Anything shallower than the shelf's edge anywhere on a 5×5 sample of the cell.
        for (int i = 0; i <= 4 && !shelf; ++i)
            for (int j = 0; j <= 4 && !shelf; ++j)
                shelf = w.seaLevel - w.GroundHeight(x0 + size * static_cast<float>(i) / 4,
                                                    z0 + size * static_cast<float>(j) / 4) < 80;
    }
    if (shelf) {
        const float h = size * 0.5f;
        for (int k = 0; k < 4; ++k)
            SeaCells(w, x0 + h * static_cast<float>(k % 2), z0 + h * static_cast<float>(k / 2), h, depth - 1, v, c, t);
        return;
    }
    if (depth == 0 && DryLand(w, x0, z0, size)) return;  // under an island, never seen
    const auto base = static_cast<std::uint32_t>(v.size());
    const float xs[] = {x0, x0 + size, x0 + size, x0}, zs[] = {z0, z0, z0 + size, z0 + size};
    for (int k = 0; k < 4; ++k) {
        v.push_back({xs[k], 0, zs[k]});
        c.push_back(SeaColorAt(w, xs[k], zs[k]));
    }
    // Clockwise seen from above, as the game's meshes wind.
    for (std::uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) t.push_back(base + i);
}

std::shared_ptr<Mesh> SeaMesh(const WorldLayout& w) {
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<std::uint32_t> t;
    constexpr int kCells = 12;
    const float cell = w.seaExtent / kCells;
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j)
            SeaCells(w, -w.seaExtent * 0.5f + cell * static_cast<float>(i), -w.seaExtent * 0.5f + cell * static_cast<float>(j),
                     cell, 4, v, c, t);
    auto mesh = std::make_shared<Mesh>("Sea");
    std::vector<Vector3> n(v.size(), Vector3::up());
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetColors(std::move(c));
    mesh->SetTriangles(std::move(t));
    mesh->RecalculateBounds();
    return mesh;
}

MeshRenderer* Draw(Entity& e, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = e.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->sharedMaterial = std::move(material);
    return r;
}

// An island's ground as drawn: the height-field mesh in its colour bands,
// rock on steep faces, every face a shade apart for the low-poly look, and
// the faces under the sea left out (opaque water hides them anyway).
std::shared_ptr<Mesh> TerrainMesh(const WorldLayout& w, const WorldLayout::IslandGrid& g, std::uint64_t seed) {
    MeshBuilder::HeightGrid grid;
    grid.countX = g.columns;
    grid.countZ = g.rows;
    grid.cellSize = g.cellSize;
    grid.heights = g.heights;
    std::vector<MeshBuilder::HeightBand> bands;
    for (const auto& b : w.bands) bands.push_back({b.from, b.color});
    Mesh full = MeshBuilder::HeightField(grid, bands, Shading::Flat);

    const Color rock = bands.size() >= 4 ? bands[3].color : Color::gray();
    const auto& v = full.vertices();
    const auto& n = full.normals();
    const auto& c = full.colors();
    std::vector<Vector3> vv, nn;
    std::vector<Color> cc;
    std::vector<std::uint32_t> tt;
    SeededRandom shade(seed);
    for (std::size_t k = 0; k + 2 < v.size(); k += 3) {
        float top = std::max({v[k].y, v[k + 1].y, v[k + 2].y});
        if (top < w.seaLevel - 4) continue;
        float mean = (v[k].y + v[k + 1].y + v[k + 2].y) / 3;
        Color face = c[k];
        if (n[k].y < 0.72f && mean > w.seaLevel + 12) face = Color::Lerp(face, rock, 0.7f);
        // Snow on the high ground that is flat enough to hold it.
        if (mean > kSnowLine && n[k].y > 0.55f)
            face = Color::Lerp(face, kSnow, Mathf::Clamp01((mean - kSnowLine) / 120) * 0.9f);
        float s = shade.Range(0.93f, 1.05f);
        face = Color{face.r * s, face.g * s, face.b * s, 1};
        for (std::size_t i = 0; i < 3; ++i) {
            tt.push_back(static_cast<std::uint32_t>(vv.size()));
            vv.push_back(v[k + i]);
            nn.push_back(n[k + i]);
            cc.push_back(face);
        }
    }
    auto mesh = std::make_shared<Mesh>(g.name);
    mesh->SetVertices(std::move(vv));
    mesh->SetNormals(std::move(nn));
    mesh->SetColors(std::move(cc));
    mesh->SetTriangles(std::move(tt));
    mesh->RecalculateBounds();
    mesh->isStatic = true;
    return mesh;
}

void BuildSea(const WorldLayout& w, Entity& root) {
    Entity* sea = Entity::Create("Sea", &root);
    sea->tag = "Water";
    sea->transform().SetLocalPosition({0, w.seaLevel, 0});
    auto* volume = sea->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->center = {0, -w.seaDepth * 0.5f, 0};
    volume->size = {w.seaExtent, w.seaDepth, w.seaExtent};
    Entity* surface = Entity::Create("Surface", sea);
    Draw(*surface, SeaMesh(w), SeaMaterial());
    // The sea (and the islands where it is left out) covers every view down
    // onto it: the sky need not be drawn there.
    RenderSettings::skyFloorHeight = w.seaLevel + 0.5f;
    RenderSettings::skyFloorReach = w.seaExtent * 0.5f;
}

void BuildIslands(const WorldLayout& w, Entity& root) {
    Entity* islands = Entity::Create("Islands", &root);
    const auto terrain = TerrainMaterial();
    std::uint64_t salt = 1;
    for (const auto& g : w.islands) {
        Entity* e = Entity::Create(g.name, islands);
        e->tag = "Floor";
        e->transform().SetLocalPosition({g.originX, 0, g.originZ});
        auto* ground = e->AddComponent<HeightFieldCollider>();
        ground->cellSize = g.cellSize;
        ground->SetHeights(g.columns, g.rows, g.heights);
        Draw(*e, TerrainMesh(w, g, SeededRandom::Mix(salt++, 77)), terrain);
    }
}

// Many small solids as one static triangle soup: the physics world looks
// at every collider each step, so hundreds of trees and houses cost far
// less as one collider per island or town.
struct Soup {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    void AddBox(const Matrix4x4& place, Vector3 center, Vector3 size) {
        Mesh box = MeshBuilder::Box(size);
        int base = static_cast<int>(vertices.size());
        for (const Vector3& v : box.vertices()) vertices.push_back(place.MultiplyPoint3x4(v + center));
        for (std::uint32_t i : box.triangles()) indices.push_back(base + static_cast<int>(i));
    }
    void Attach(Entity& e) {
        if (indices.empty()) return;
        e.AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
    }
};

void Solid(Entity& e, Vector3 center, Vector3 size) {
    auto* box = e.AddComponent<BoxCollider>();
    box->center = center;
    box->size = size;
}

void BuildAirports(const WorldLayout& w, Entity& root) {
    Entity* airports = Entity::Create("Airports", &root);
    auto tower = std::make_shared<Mesh>(WorldMeshes::Tower());
    auto hangar = std::make_shared<Mesh>(WorldMeshes::Hangar());
    for (const auto& r : w.runways) {
        Entity* a = Entity::Create(r.name, airports);
        a->transform().SetLocalPosition(r.center);
        a->transform().SetLocalRotation(Quaternion::Euler(0, r.heading, 0));

        Entity* runway = Entity::Create("Runway", a);
        runway->tag = "Floor";
        Solid(*runway, {0, -2, 0}, {r.width, 4, r.length});
        Draw(*runway, std::make_shared<Mesh>(WorldMeshes::Runway(r.length, r.width)), WorldBuilder::GroundMaterial());

        // Entering it touches the plane down wherever it is, so it reaches
        // only a little above the height of a plane about to settle: one
        // going round low over the runway is not dropped from high up.
        Entity* volume = Entity::Create("Volume", a);
        volume->tag = r.tag;
        auto* box = volume->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->center = {0, 11, 0};
        box->size = {r.width + 60, 30, r.length + 100};

        Entity* start = Entity::Create("Start", a);
        start->transform().SetLocalPosition({0, 0, -(r.length * 0.5f - 80)});

        if (r.tower) {
            Entity* t = Entity::Create("Tower", a);
            t->transform().SetLocalPosition({r.width * 0.5f + 90, -WorldGenerator::kRunwayLift, 0});
            Solid(*t, {0, 25, 0}, {14, 50, 14});
            Draw(*t, tower, WorldBuilder::GroundMaterial());
            Entity* h = Entity::Create("Hangar", a);
            h->transform().SetLocalPosition({-(r.width * 0.5f + 110), -2, r.length * 0.2f});
            h->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
            Solid(*h, {0, 20, 0}, {90, 40, 60});
            Draw(*h, hangar, WorldBuilder::GroundMaterial());
        }
    }
}

// The dust and rubble a demolished building throws up, played when the
// building crash detaches and shows it.
void Debris(Entity& building, const WorldLayout::Building& b) {
    Entity* d = Entity::Create("Debris", &building);
    d->transform().SetLocalPosition({0, b.size.y * 0.4f, 0});
    d->transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    auto* ps = d->AddComponent<ParticleSystem>();
    ps->main.duration = 4;
    ps->main.looping = false;
    ps->main.startLifetime = {2.5f, 5};
    ps->main.startSpeed = {15, 55};
    ps->main.startSize = {5, 14};
    ps->main.startColor = Color::Hex(0x8a7f70);
    ps->main.gravityModifier = 1.5f;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 12;
    ps->emission.bursts = {{0, 80, 1, 1}};
    ps->shape.shapeType = ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 50;
    ps->shape.radius = std::max(b.size.x, b.size.z) * 0.4f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.startMultiplier = 1;
    ps->sizeOverLifetime.endMultiplier = 2.5f;
    d->SetActive(false);
}

// Where a demolished building's cut-scene camera stands: on whichever side
// the ground falls away most, high enough over it to see the whole building,
// so no hillside fills the picture.
Vector3 CutCamPlace(const WorldLayout& w, const WorldLayout::Building& b) {
    const float away = std::max(b.size.x, b.size.z) * 1.6f + 90;
    Vector3 best;
    float lowest = std::numeric_limits<float>::max();
    for (int i = 0; i < 8; ++i) {
        const float bearing = (b.yaw + 135 + 45.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
        const Vector3 at{b.base.x + std::sin(bearing) * away, 0, b.base.z + std::cos(bearing) * away};
        // The ground between the camera and the building counts too.
        float ground = 0;
        for (float t : {0.5f, 0.75f, 1.0f}) {
            const Vector3 p = Vector3::Lerp(b.base, at, t);
            ground = std::max(ground, w.GroundHeight(p.x, p.z));
        }
        if (ground < lowest) lowest = ground, best = at;
    }
    best.y = std::max(b.base.y + b.size.y + 45, lowest + 60);
    return best;
}

void BuildTowns(const WorldLayout& w, Entity& root) {
    Entity* towns = Entity::Create("Towns", &root);
    std::map<Entity*, Soup> houses;
    for (const auto& b : w.buildings) {
        Entity* town = towns->FindChild(b.town);
        if (!town) town = Entity::Create(b.town, towns);
        Entity* e = Entity::Create(b.name, town);
        e->transform().SetLocalPosition(b.base);
        e->transform().SetLocalRotation(Quaternion::Euler(0, b.yaw, 0));
        Draw(*e, std::make_shared<Mesh>(WorldMeshes::Building(b)), WorldBuilder::GroundMaterial());
        if (!b.demolishable) {
            houses[town].AddBox(Matrix4x4::TRS(b.base, Quaternion::Euler(0, b.yaw, 0), Vector3::one()),
                                {0, b.size.y * 0.5f, 0}, b.size);
            continue;
        }
        Solid(*e, {0, b.size.y * 0.5f, 0}, b.size);
        // The trigger stands proud of the walls so a plane meets it a few
        // steps before it meets the walls: the building crash takes over
        // from the plane's own crash.
        auto* reach = e->AddComponent<BoxCollider>();
        reach->isTrigger = true;
        reach->center = {0, b.size.y * 0.5f + 5, 0};
        reach->size = b.size + Vector3{40, 20, 40};
        Entity* cut = Entity::Create("CutCam", e);
        cut->transform().SetPosition(CutCamPlace(w, b));
        cut->transform().LookAt(e->transform().TransformPoint({0, b.size.y * 0.5f, 0}));
        Debris(*e, b);
        auto* crash = e->AddComponent<DestroyBuilding>();
        crash->cutCam = &cut->transform();
        crash->destroyParticles = &e->FindChild("Debris")->transform();
    }
    for (auto& [town, soup] : houses) soup.Attach(*town);
}

void BuildTargets(const WorldLayout& w, Entity& root) {
    Entity* targets = Entity::Create("Targets", &root);
    for (const auto& t : w.targets) {
        Entity* e = Entity::Create(t.name, targets);
        e->tag = "Target";
        e->transform().SetLocalPosition(t.position);
        e->transform().SetLocalRotation(Quaternion::Euler(0, t.yaw, 0));
        e->transform().SetLocalScale(Vector3::one() * t.scale);
        Vector3 s = WorldMeshes::TargetSize(t.kind);
        Solid(*e, {0, s.y * 0.5f, 0}, s);
        Draw(*e, std::make_shared<Mesh>(WorldMeshes::Target(t.kind)), WorldBuilder::GroundMaterial());
    }
}

void BuildTrees(const WorldLayout& w, Entity& root) {
    Entity* trees = Entity::Create("Trees", &root);
    auto pine = std::make_shared<Mesh>(WorldMeshes::Pine());
    auto palm = std::make_shared<Mesh>(WorldMeshes::Palm());
    std::map<Entity*, Soup> trunks;
    for (const auto& t : w.trees) {
        Entity* group = trees->FindChild(t.island);
        if (!group) group = Entity::Create(t.island, trees);
        Entity* e = Entity::Create("Tree", group);
        Quaternion turn = Quaternion::Euler(0, t.yaw, 0);
        e->transform().SetLocalPosition(t.position);
        e->transform().SetLocalRotation(turn);
        e->transform().SetLocalScale(Vector3::one() * t.scale);
        Draw(*e, t.palm ? palm : pine, WorldBuilder::GroundMaterial());
        Vector3 size = t.palm ? Vector3{6, 28, 6} : Vector3{12, 38, 12};
        trunks[group].AddBox(Matrix4x4::TRS(t.position, turn, Vector3::one() * t.scale), {0, size.y * 0.5f, 0}, size);
    }
    for (auto& [group, soup] : trunks) soup.Attach(*group);
}

void BuildBoats(const WorldLayout& w, Entity& root) {
    Entity* boats = Entity::Create("Boats", &root);
    for (const auto& b : w.boats) {
        Entity* e = Entity::Create(b.name, boats);
        e->transform().SetLocalPosition(b.path.front());
        auto* body = e->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        Vector3 hull = WorldMeshes::BoatHull(b.kind);
        Solid(*e, {0, hull.z * 0.5f, 0}, {hull.y * 2, hull.z * 3, hull.x * 2});
        Draw(*e, std::make_shared<Mesh>(WorldMeshes::Boat(b.kind)), WorldBuilder::GroundMaterial());
        auto* route = e->AddComponent<BoatRoute>();
        route->path = b.path;
        route->speed = b.speed;

        // Bow spray, shown while the hull is in the water.
        Entity* spray = Entity::Create("Spray", e);
        spray->transform().SetLocalPosition({0, 0, hull.x});
        spray->transform().SetLocalRotation(Quaternion::Euler(-60, 0, 0));
        auto* ps = spray->AddComponent<ParticleSystem>();
        ps->main.startLifetime = {0.6f, 1.2f};
        ps->main.startSpeed = {4, 9};
        ps->main.startSize = {1.5f, 3.5f};
        ps->main.gravityModifier = 1;
        ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->emission.rateOverTime = 14;
        ps->shape.angle = 35;
        ps->shape.radius = hull.y;
        spray->SetActive(false);
        e->AddComponent<waterEffect>()->waterSplash = spray;
    }
}

// Banks of cloud over open sea, away from the islands and their airports,
// high enough that take-offs and landings never meet them: soft puffs that
// drift, each bank thinned where the plane flies through (CloudFade).
void BuildClouds(const WorldLayout& w, Entity& root) {
    Entity* banks = Entity::Create("Clouds", &root);
    SeededRandom pick(SeededRandom::Mix(0x5eedc10d, 3));
    int made = 0;
    for (int tries = 0; tries < 200 && made < 6; ++tries) {
        const float x = pick.Range(-26000.0f, 26000.0f), z = pick.Range(-14000.0f, 36000.0f);
        bool open = true;
        for (int i = -2; i <= 2 && open; ++i)
            for (int j = -2; j <= 2 && open; ++j)
                open = w.GroundHeight(x + static_cast<float>(i) * 1500, z + static_cast<float>(j) * 1500) < w.seaLevel - 30;
        if (!open) continue;
        Entity* e = Entity::Create(fmt::format("Bank{}", ++made), banks);
        e->transform().SetLocalPosition({x, pick.Range(380.0f, 620.0f), z});
        auto* ps = e->AddComponent<ParticleSystem>();
        ps->main.looping = true;
        ps->main.duration = 60;
        ps->main.startLifetime = {50, 80};
        ps->main.startSpeed = {0.5f, 2};
        ps->main.startSize = {220, 420};
        ps->main.startColor = Color{1, 1, 1, 0.55f};
        ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->main.maxParticles = 32;
        ps->main.randomSeed = static_cast<std::uint32_t>(made);
        ps->emission.rateOverTime = 0.5f;
        ps->emission.bursts = {{0, 28, 1, 1}};  // a whole bank from the first frame
        ps->shape.shapeType = ParticleSystem::ShapeType::Box;
        ps->shape.boxSize = {pick.Range(1400.0f, 2600.0f), 120, pick.Range(1400.0f, 2600.0f)};
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color.SetKeys({{0, Color{1, 1, 1, 0}}, {0.1f, Color::white()}, {0.85f, Color::white()},
                                             {1, Color{1, 1, 1, 0}}});
        ps->trigger.exit = ParticleSystem::TriggerAction::Callback;
        auto* fade = e->AddComponent<CloudFade>();
        fade->particleSystem = ps;
        fade->OnExitReaminingLifeTime = 1.5f;
        e->AddComponent<CloudTrigger>()->clouds = ps;
    }
}

// Every drawn piece of the islands' ground, merged or not, gets the mist.
void Mist(Entity& e) {
    auto* r = e.GetComponent<MeshRenderer>();
    if (r && r->enabled() && r->sharedMaterial && r->sharedMaterial->name == "Terrain")
        e.AddComponent<ObjectFogController>()->overridedFromGlobalController = true;
    for (Entity* child : e.children()) Mist(*child);
}

// The plane's shadow: a flat dark plane shape, drawn blended.
void BuildShadow(const WorldLayout& w, Entity& root) {
    Entity* e = Entity::Create("PlaneShadow", &root);
    MeshKit kit;
    const Color black = Color::black();
    kit.Box({1.3f, 0.05f, 8.5f}, black, {0, 0, 0});
    kit.Box({11, 0.05f, 1.7f}, black, {0, 0, 0.8f});
    kit.Box({3.8f, 0.05f, 0.9f}, black, {0, 0, -3.6f});
    auto* r = Draw(*e, std::make_shared<Mesh>(kit.Build("PlaneShadow", false)), [] {
        auto m = std::make_shared<Material>("PlaneShadow", Color{0, 0, 0, 0.45f});
        m->transparent = true;
        m->doubleSided = true;
        return m;
    }());
    r->castShadows = false;
    r->receiveShadows = false;
    auto* shadow = e->AddComponent<PlaneShadow>();
    shadow->seaLevel = w.seaLevel;
    float top = w.seaLevel;
    for (const auto& g : w.islands)
        for (float h : g.heights) top = std::max(top, h);
    shadow->highestGround = top + 60;  // buildings and trees on the highest ground
}

}  // namespace

std::shared_ptr<Material> WorldBuilder::GroundMaterial() {
    static const std::shared_ptr<Material> ground = std::make_shared<Material>("World", Color::white());
    return ground;
}

Entity* WorldBuilder::Build(const WorldLayout& layout, Entity* parent) {
    Entity* root = Entity::Create("World", parent);
    BuildSea(layout, *root);
    BuildIslands(layout, *root);
    BuildAirports(layout, *root);
    BuildTowns(layout, *root);
    BuildTargets(layout, *root);
    BuildTrees(layout, *root);
    BuildBoats(layout, *root);
    StaticBatching::Combine(*root, kBatchCell);
    // The mist on the coasts, driven by the scene's fog controller when it has one.
    Mist(*root);
    BuildShadow(layout, *root);
    BuildClouds(layout, *root);
    return root;
}

}  // namespace sky
