/*
 * Builds a small outdoor scene in code, with no scene or asset file read here. A hash of whole
 * numbers drives the noise, the noise shapes the island, and the island's height function then
 * tells the box, trees, houses and path where the ground is, so they follow when the terrain
 * changes. The entry point sets the global render settings first, then the light, camera, sea,
 * land and props, and ends with the interface. Meshes and materials are passed on as shared
 * pointers, which lets many objects use one copy.
 */
#include "scenes/RenderTest.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/LineRenderer.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameIcons.hpp"
#include "scenes/kit/Kit.hpp"

namespace sky {
namespace {

// Height of the still water. The terrain, its colour bands, the tree limits and the path are
// measured from it, so changing it moves land and sea together.
constexpr float kSeaLevel = 12;

// Value noise on a lattice, smoothly blended: hills without a library.
float Hash(int x, int z, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, and negative coordinates convert to large unsigned
    // values, so lattice points west or south of zero are fine. The same inputs give the same
    // number on each run, which keeps the scene repeatable.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits over 65535 give a value from 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float Noise(float x, float z, std::uint32_t seed) {
    // Floor, not a plain cast, which would round towards zero: x = -0.3 must fall in cell -1 with
    // fx = 0.7. A cast would give cell 0 and a negative fraction.
    int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
    // This curve is flat at 0 and 1, so the slope has no kink where one lattice cell meets the
    // next.
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = Hash(ix, iz, seed), b = Hash(ix + 1, iz, seed), c = Hash(ix, iz + 1, seed), d = Hash(ix + 1, iz + 1, seed);
    return Mathf::LerpUnclamped(Mathf::LerpUnclamped(a, b, fx), Mathf::LerpUnclamped(c, d, fx), fz);
}

// An island: a raised dome with noisy hills, sinking under the sea at its rim.
struct IslandShape {
    // Only x and z enter HeightAt, while MakeIsland also lifts the mesh by y. Keep y at 0, or
    // whatever is placed by HeightAt will miss the drawn ground.
    Vector3 centre;
    float radius;
    // Scales the dome and is not the summit height. With a peak of 34 the centre lies between 6 +
    // 34 * 0.55 = 24.7 and 6 + 34 * 1.15 + 3 = 48.1, depending on the noise there.
    float peak;
    std::uint32_t seed;

    // Ground height at a world position, usable anywhere: from the radius outwards the dome is 0
    // and the result is a flat sea bed at kSeaLevel - 6 = 6. The drawn mesh meets this function at
    // its grid points and may differ a little between them.
    float HeightAt(float x, float z) const {
        float dx = x - centre.x, dz = z - centre.z;
        float d = std::sqrt(dx * dx + dz * dz) / radius;
        float dome = Mathf::Clamp01(1 - d);
        dome = dome * dome * (3 - 2 * dome);
        // Broad hills plus finer ones. The weights add up to 1, so the sum stays within 0 to 1;
        // the shifted seed keeps the two layers from repeating the same pattern.
        float hills = Noise(x * 0.035f, z * 0.035f, seed) * 0.65f + Noise(x * 0.09f, z * 0.09f, seed + 7) * 0.35f;
        return kSeaLevel - 6 + dome * (peak * (0.55f + 0.6f * hills)) + hills * 3 * dome;
    }
};

// Each call makes a new material, so objects meant to share one must be given the same pointer.
std::shared_ptr<Material> MakeMaterial(std::string name, Color color) { return std::make_shared<Material>(std::move(name), color); }

MeshRenderer* AddRenderer(Entity* e, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* r = e->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->sharedMaterial = std::move(material);
    return r;
}

// Samples the shape on a square grid of cells + 1 points a side and places the entity at the
// grid's low corner, not at the island's centre.
Entity* MakeIsland(const std::string& name, const IslandShape& shape, int cells, const std::shared_ptr<Material>& material) {
    MeshBuilder::HeightGrid grid;
    grid.countX = grid.countZ = cells + 1;
    // The square reaches 1.1 radii each way, so its edges lie on the flat sea bed, out of sight
    // under the water. A radius of 84 with 56 cells gives cells of 184.8 / 56 = 3.3 units.
    grid.cellSize = shape.radius * 2.2f / static_cast<float>(cells);
    Vector3 origin = shape.centre - Vector3{shape.radius * 1.1f, 0, shape.radius * 1.1f};
    // Row by row with x running fastest; 56 cells make 57 * 57 = 3249 heights.
    for (int z = 0; z < grid.countZ; ++z)
        for (int x = 0; x < grid.countX; ++x)
            grid.heights.push_back(shape.HeightAt(origin.x + static_cast<float>(x) * grid.cellSize,
                                                  origin.z + static_cast<float>(z) * grid.cellSize));
    // Heights rise from entry to entry. The first, -100, lies below the lowest ground of 6, so the
    // sea bed has a colour too.
    std::vector<MeshBuilder::HeightBand> bands{
        {-100, Color::Hex(0xC9B27C)}, {kSeaLevel + 0.6f, Color::Hex(0xEBD9A0)}, {kSeaLevel + 2.2f, Color::Hex(0x79B04A)},
        {kSeaLevel + 9, Color::Hex(0x5C9A3C)}, {kSeaLevel + 20, Color::Hex(0x8C8378)}, {kSeaLevel + 30, Color::Hex(0xF2F4F7)}};
    auto mesh = std::make_shared<Mesh>(MeshBuilder::HeightField(grid, bands));
    mesh->name = name;
    mesh->isStatic = true;
    Entity* e = Entity::Create(name);
    e->transform().SetPosition(origin);
    AddRenderer(e, mesh, material);
    return e;
}

// A label filling its own box, which sits from the parent's corner `corner`.
Text* BoxedText(Entity& parent, const char* box, const char* name, const char* text, Vector2 corner, Vector2 at,
                Vector2 size, int fontSize, TextAnchor align, bool bold, Color color) {
    // Two entities: the box carries the place and size, and the label inside stretches to it.
    // Offsets are right and up, so from a top corner a negative y goes down.
    Entity* e = Kit::Group(parent, box, Spot::Corner(corner, at, size));
    return Kit::Label(*e, {name, text, Spot::Fill(), fontSize, align, bold, color});
}

// A filled image over the whole of its parent.
Image* FillOf(Entity& parent, const char* name, const PaintDef& paint, FillMethod method, float amount) {
    Image* img = Kit::Paint(*Kit::Group(parent, name), paint);
    img->type = ImageType::Filled;
    img->fillMethod = method;
    img->SetFillAmount(amount);
    return img;
}

void BuildInterface() {
    Entity& canvas = Kit::Layer(nullptr, "Canvas")->entity();

    // Title on a dark glass panel, top left.
    Entity* panel = Kit::Box(canvas, {"Panel", Spot::Corner({0, 1}, {48, -48}, {700, 190}),
                                      {SpriteShape::RoundedRectangle, Palette::glass, 28, true}});
    BoxedText(*panel, "TitleBox", "Title", "Skyhop", {0, 1}, {36, -22}, {640, 96}, TypeScale::display,
              TextAnchor::UpperLeft, true, Palette::text);
    BoxedText(*panel, "SubtitleBox", "Subtitle", "Island hop  -  render test", {0, 0}, {40, 24}, {640, 56},
              TypeScale::message, TextAnchor::LowerLeft, false, Palette::softText);

    // A radial gauge, top right: a faint ring with the filled part over it.
    Entity* gauge = Kit::Box(canvas, {"Gauge", Spot::Corner({1, 1}, {-60, -48}, {230, 230}),
                                      {SpriteShape::Ring, Palette::faintRing, 12, true}});
    // Same width as the fill's ring below, so the coloured part covers the faint one exactly.
    gauge->GetComponent<Image>()->ringWidth = 0.22f;
    Image* fill = FillOf(*gauge, "Fill", {SpriteShape::Ring, Palette::amber, 12, true}, FillMethod::Radial360, 0.7f);
    fill->ringWidth = 0.22f;
    // The origin is stored as a plain int, so the enum used must suit the fill method: Origin360
    // for Radial360.
    fill->fillOrigin = static_cast<int>(Origin360::Top);
    // Fixed text, not read from the fill; change it together with the 0.7 above.
    Kit::Label(*gauge, {"Value", "70%", Spot::Fill(), TypeScale::gauge, TextAnchor::MiddleCenter, true, Palette::text});

    // Coins under the gauge.
    Entity* coins = Kit::Group(canvas, "Coins", Spot::Corner({1, 1}, {-60, -300}, {230, 64}));
    Kit::Box(*coins, {"Icon", Spot::Corner({0, 0.5f}, {0, 0}, {64, 64}), {SpriteShape::Rectangle, Palette::coin, 12, true}})
        ->GetComponent<Image>()
        ->SetIcon("coin");
    BoxedText(*coins, "AmountBox", "Amount", "1250", {1, 0.5f}, {0, 0}, {150, 64}, TypeScale::amount,
              TextAnchor::MiddleRight, true, Palette::text);

    // A fuel bar, bottom left: a horizontal fill over a dark track.
    Entity* bar = Kit::Box(canvas, {"Fuel", Spot::Corner({0, 0}, {60, 70}, {460, 44}),
                                    {SpriteShape::RoundedRectangle, Palette::track, 22, true}});
    FillOf(*bar, "Level", {SpriteShape::RoundedRectangle, Palette::fuel, 22, true}, FillMethod::Horizontal, 0.62f);

    // The button, bottom centre, with an icon and a label.
    Entity* play = Kit::Box(canvas, {"Play", Spot::Corner({0.5f, 0}, {0, 64}, {440, 130}),
                                     {SpriteShape::RoundedRectangle, Palette::play, 40, true}});
    play->AddComponent<Button>();
    Kit::Box(*play, {"Icon", Spot::Corner({0, 0.5f}, {56, 0}, {64, 64}), {SpriteShape::Rectangle, Palette::text, 12, false}})
        ->GetComponent<Image>()
        ->SetIcon("play");
    // Shifted 30 to the right of the button's centre to balance the icon on the left.
    BoxedText(*play, "LabelBox", "Label", "PLAY", {0.5f, 0.5f}, {30, 0}, {300, 130}, TypeScale::title,
              TextAnchor::MiddleCenter, true, Palette::text);
}

}  // namespace

// Icons are registered before anything else because BuildInterface sets them by name.
void BuildRenderTest(Scene& /*scene*/) {
    // Built on its own by the render checks, not only from the build list.
    GameIcons::Register();
    // These settings are static and outlast a scene, so they are reset before the new values are
    // written, not after.
    RenderSettings::Reset();
    auto day = RenderSettings::CreateSkyMaterial("Day", Color::Hex(0x3D7FD9), Color::Hex(0xCFE7F7), Color::Hex(0x9CC3DB));
    day->SetFloat("_SunSize", 2.2f);
    day->SetColor("_SunColor", Color::Hex(0xFFF6DC));
    RenderSettings::skybox = day;
    RenderSettings::ambientLight = Color(0.46f, 0.52f, 0.62f, 1);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // Matches the second sky colour, so the distant sea fades into the sky without a visible edge.
    RenderSettings::fogColor = Color::Hex(0xCFE7F7);
    RenderSettings::fogStartDistance = 160;
    // Linear fog is half thick midway, at 630 units, and complete at 1100. The camera's far plane
    // at 1600 lies beyond that, so geometry cut off there is already plain fog.
    RenderSettings::fogEndDistance = 1100;

    Entity* sun = Entity::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(42, 70, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color::Hex(0xFFF1D8);
    light->intensity = 0.95f;
    RenderSettings::sun = light;

    Entity* cameraEntity = Entity::Create("Main Camera");
    cameraEntity->tag = "MainCamera";
    cameraEntity->transform().SetPosition({-104, 40, -98});
    // Needs the position set first, since the turn is worked out from where the camera stands.
    cameraEntity->transform().LookAt(Vector3{0, 21, 4});
    auto* camera = cameraEntity->AddComponent<Camera>();
    camera->fieldOfView = 52;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 1600;

    // The sea: one wide sheet that swells a little.
    auto water = MakeMaterial("Water", Color::Hex(0x2B7FA3));
    water->SetFloat("_WaveHeight", 1.1f);
    water->SetFloat("_WaveLength", 95);
    water->SetFloat("_WaveSpeed", 0.9f);
    water->SetFloat("_Specular", 0.45f);
    // Cells of 2400 / 72 = 33.3 units give nearly three to a wave of 95; far fewer would leave the
    // swell too few points to bend.
    auto seaMesh = std::make_shared<Mesh>(MeshBuilder::Grid({2400, 2400}, 72, 72));
    seaMesh->name = "Sea";
    Entity* sea = Entity::Create("Sea");
    sea->tag = "Water";
    sea->transform().SetPosition({0, kSeaLevel, 300});
    AddRenderer(sea, seaMesh, water);

    // White leaves the height band colours of the mesh as they are.
    auto ground = MakeMaterial("Ground", Color::white());
    // Kept in a variable because the props below ask it for ground heights; the far island only
    // needs its mesh, and makes do with half the cells.
    IslandShape island{{0, 0, 0}, 84, 34, 11};
    MakeIsland("Island", island, 56, ground);
    MakeIsland("Far Island", IslandShape{{400, 0, 60}, 80, 34, 29}, 28, ground);

    // The lit box on a flat spot near the beach, turned to show three faces.
    Vector3 boxAt{-40, 0, -30};
    // Half the box's height is 4.5, so a lift of 4 sinks it 0.5 into the ground and hides gaps on
    // the slope.
    boxAt.y = island.HeightAt(boxAt.x, boxAt.z) + 4;
    Entity* box = Entity::Create("Box");
    box->transform().SetPosition(boxAt);
    box->transform().SetRotation(Quaternion::Euler(0, 8, 0));
    AddRenderer(box, std::make_shared<Mesh>(MeshBuilder::Box({9, 9, 9}, Color::white())),
                MakeMaterial("Crate", Color::Hex(0xF26A2E)));

    // Trees share one mesh and one material each for crown and trunk:
    // drawn as two instanced batches however many there are.
    auto crown = std::make_shared<Mesh>(MeshBuilder::Cone(2.6f, 7.5f, 7, Color::Hex(0x3E8E3A)));
    auto trunk = std::make_shared<Mesh>(MeshBuilder::Cylinder(0.55f, 2.4f, 6, Color::Hex(0x7A5230)));
    auto foliage = MakeMaterial("Foliage", Color::white());
    auto bark = MakeMaterial("Bark", Color::white());
    int planted = 0;
    // Up to 400 tries for at most 60 trees, so the loop ends even if little ground suits them.
    for (int i = 0; i < 400 && planted < 60; ++i) {
        // The second argument picks a separate number for x, z and size. Each coordinate runs from
        // -75 to 75, so some tries land off the island and are dropped by the height test.
        float x = (Hash(i, 1, 5) - 0.5f) * 150, z = (Hash(i, 2, 5) - 0.5f) * 150;
        float h = island.HeightAt(x, z);
        // Trees stand between heights 15 and 31, above the beach and below the snow.
        if (h < kSeaLevel + 3 || h > kSeaLevel + 19) continue;
        float s = 0.8f + Hash(i, 3, 5) * 0.6f;
        Entity* tree = Entity::Create("Tree " + std::to_string(planted));
        tree->transform().SetPosition({x, h, z});
        tree->transform().SetLocalScale({s, s, s});
        // The parent stands on the ground and carries the scale. The trunk spans 0 to 2.4 and the
        // crown starts at 2.25, a slight overlap that leaves no gap at any size.
        Entity* t = Entity::Create("Trunk", tree);
        t->transform().SetLocalPosition({0, 1.2f, 0});
        AddRenderer(t, trunk, bark);
        Entity* c = Entity::Create("Crown", tree);
        c->transform().SetLocalPosition({0, 6.0f, 0});
        AddRenderer(c, crown, foliage);
        ++planted;
    }

    // A village merged into one static mesh: walls and roofs differ by
    // vertex colour, so it is a single draw.
    Mesh walls = MeshBuilder::Box({6, 4, 5}, Color::Hex(0xF4EFE6));
    Mesh roof = MeshBuilder::Cone(4.8f, 3, 4, Color::Hex(0xC8553D));
    std::vector<MeshBuilder::Part> parts;
    for (int i = 0; i < 9; ++i) {
        // Three columns by three rows: i = 5 is column 2, row 1, so x is 52 to 55 and z is -32.
        float x = 30 + static_cast<float>(i % 3) * 11 + Hash(i, 9, 3) * 3, z = -42 + static_cast<float>(i / 3) * 10;
        float h = island.HeightAt(x, z);
        Quaternion turn = Quaternion::Euler(0, Hash(i, 8, 3) * 40 - 20, 0);
        // Parts point at the two meshes above, which must stay alive until Merge has run. The
        // walls reach from h - 0.5 to h + 3.5, where the roof begins.
        parts.push_back({&walls, Matrix4x4::TRS({x, h + 1.5f, z}, turn, Vector3::one()), Color::white()});
        // The extra 45 degrees bring the corners of the four-sided cone over the corners of the
        // walls.
        parts.push_back({&roof, Matrix4x4::TRS({x, h + 5, z}, turn * Quaternion::Euler(0, 45, 0), {1, 1, 1}), Color::white()});
    }
    auto village = std::make_shared<Mesh>(MeshBuilder::Merge(parts));
    village->name = "Village";
    village->isStatic = true;
    // The parts were placed in world coordinates, so this entity stays at the origin; moving it
    // would lift the houses off their ground.
    AddRenderer(Entity::Create("Village"), village, MakeMaterial("Village", Color::white()));

    // Rings to fly through, glowing a little.
    auto ringMesh = std::make_shared<Mesh>(MeshBuilder::Torus(7, 0.9f, 20, 6, Color::white()));
    auto ringMaterial = MakeMaterial("Ring", Color::Hex(0xFFCF3A));
    ringMaterial->SetEmissionColor(Color(0.35f, 0.25f, 0.05f, 1));
    for (int i = 0; i < 3; ++i) {
        Entity* ring = Entity::Create("Ring " + std::to_string(i));
        // Each ring is 5 higher than the last, from (-84, 30, -20) to (-64, 40, 24).
        ring->transform().SetPosition({-84 + static_cast<float>(i) * 10, 30 + static_cast<float>(i) * 5, -20 + static_cast<float>(i) * 22});
        ring->transform().SetRotation(Quaternion::Euler(90, 45, 0));
        AddRenderer(ring, ringMesh, ringMaterial);
    }

    // Clouds: puffs merged per cloud, see-through white.
    Mesh puff = MeshBuilder::Sphere(1, 9, 6, Color::white());
    auto cloudMaterial = MakeMaterial("Cloud", Color(1, 1, 1, 0.85f));
    cloudMaterial->SetEmissionColor(Color(0.28f, 0.29f, 0.31f, 1));
    cloudMaterial->transparent = true;
    for (int c = 0; c < 7; ++c) {
        std::vector<MeshBuilder::Part> puffs;
        for (int k = 0; k < 5; ++k) {
            // Size and offsets use different seeds, so a large puff is not tied to a particular
            // shift. Sizes run from 6 to 12, and the scale below flattens each sphere.
            float s = 6 + Hash(c, k, 17) * 6;
            Vector3 at{(static_cast<float>(k) - 2) * 8 + Hash(c, k, 19) * 4, Hash(c, k, 23) * 3, Hash(c, k, 29) * 6};
            puffs.push_back({&puff, Matrix4x4::TRS(at, Quaternion::identity(), {s * 1.3f, s * 0.7f, s}), Color::white()});
        }
        auto cloud = std::make_shared<Mesh>(MeshBuilder::Merge(puffs));
        cloud->name = "Cloud";
        Entity* e = Entity::Create("Cloud " + std::to_string(c));
        // The 95 unit steps exceed the 40 units of scatter, so clouds keep their order along x;
        // heights of 92 to 122 clear the island's top.
        e->transform().SetPosition({-160 + static_cast<float>(c) * 95 + Hash(c, 1, 31) * 40, 92 + Hash(c, 2, 31) * 30,
                                    40 + Hash(c, 3, 31) * 380});
        AddRenderer(e, cloud, cloudMaterial);
    }

    // A burst of sparks over the box, again every two seconds.
    Entity* burst = Entity::Create("Burst");
    // The box's top is 4.5 above boxAt, so the sparks start 1.5 over it.
    burst->transform().SetPosition(boxAt + Vector3{0, 6, 0});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->main.duration = 2;
    ps->main.looping = true;
    // No spark outlives the two second cycle, so one burst has died out when the next begins.
    ps->main.startLifetime = {1.4f, 2.0f};
    ps->main.startSpeed = {9, 17};
    ps->main.startSize = {0.9f, 1.6f};
    ps->main.startColor = Color::Hex(0xFFE27A);
    ps->main.gravityModifier = 0.5f;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // No steady stream: the sparks come from the burst entry alone.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, 90, 0, 2}};
    ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.8f;
    ps->colorOverLifetime.enabled = true;
    // Alpha ends at 0, so sparks fade away instead of vanishing at once.
    ps->colorOverLifetime.color.SetKeys({{0, Color(1, 1, 0.9f, 1)}, {0.5f, Color(1, 0.55f, 0.2f, 0.9f)}, {1, Color(0.9f, 0.2f, 0.1f, 0)}});
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.startMultiplier = 1;
    ps->sizeOverLifetime.endMultiplier = 0.35f;

    // A guide path over the ground from the box to the village.
    auto* path = Entity::Create("Path")->AddComponent<LineRenderer>();
    // The count comes first, as the loop then fills points 0 to 11 by index.
    path->SetPositionCount(12);
    for (int i = 0; i < 12; ++i) {
        // Divided by 11, not 12, so the last point gets t = 1 and reaches the far end.
        float t = static_cast<float>(i) / 11.0f;
        float x = Mathf::LerpUnclamped(boxAt.x + 6, 26, t), z = Mathf::LerpUnclamped(boxAt.z - 4, -44, t) + std::sin(t * 6) * 4;
        // Where the ground dips below the sea the path keeps to the water level; the 0.6 holds it
        // clear of the surface.
        path->SetPosition(i, {x, std::max(island.HeightAt(x, z), kSeaLevel) + 0.6f, z});
    }
    path->SetWidth(1.2f);
    path->startColor = Color(1, 1, 1, 0.9f);
    path->endColor = Color(1, 0.85f, 0.3f, 0.9f);

    BuildInterface();
}

}  // namespace sky
