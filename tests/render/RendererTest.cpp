/*
 * Builds tiny scenes and judges the renderer by two outputs: the pixels that Render returns and
 * the counters in stats(). Expected colours are either blends worked out by hand or answers from
 * the engine's own fog, sky and projection functions, so the GPU's picture is held against the
 * CPU's result. RenderSettings is static state shared with the renderer, so a case has to change
 * it before it renders. SetUp starts from white ambient light, and cases that need darkness, fog
 * or a sky set that up themselves.
 */
#include <epoxy/gl.h>

#include "engine/core/Engine.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/LineRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "tests/render/RenderFixture.hpp"

using namespace sky;
using namespace sky::rendertest;

namespace {

// Most cases look straight down on flat tiles under a white ambient light
// and no sun: a tile then shows exactly its vertex colour × material colour.
class RenderWorld : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        RenderSettings::ambientLight = Color::white();
        RenderSettings::ambientIntensity = 1;
    }
    // Puts the camera on the y axis and pitches it 90 degrees down, so the middle pixel looks at x
    // = z = 0 and its distance to a surface is simply the difference in height.
    Camera* LookDown(float height) {
        Camera* c = MakeCamera({0, height, 0}, {0, 0, 1});
        c->transform().SetRotation(Quaternion::Euler(90, 0, 0));
        return c;
    }
    // The mesh and material come in as shared pointers, so a case can hand the same pair to many
    // tiles and get props that can batch, or a different material to keep one apart.
    MeshRenderer* Tile(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                       Vector3 at, Vector3 scale = Vector3::one()) {
        Entity* e = Entity::Create(name);
        e->transform().SetPosition(at);
        e->transform().SetLocalScale(scale);
        auto* r = e->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterial = std::move(material);
        return r;
    }
    // Drops the depth of the projected point. It goes through the main camera, so one has to exist
    // before this is called.
    Vector2 OnScreen(Vector3 world) const {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

TEST_F(RenderWorld, RepeatedPropsBatchMirroredOnesFlipAndUnseenOnesAreCulled) {
    LookDown(20);
    auto tile = std::make_shared<Mesh>(MeshBuilder::Grid({1, 1}, 1, 1));
    auto material = std::make_shared<Material>("Tile", Color(0.2f, 0.8f, 0.4f));
    // Ten columns and ten rows 1.5 apart, from -7 to 6.5. The tiles are one unit wide, which
    // leaves half a unit of background between neighbours.
    for (int i = 0; i < 100; ++i)
        Tile("Tile", tile, material, {static_cast<float>(i % 10) * 1.5f - 7, 0, static_cast<float>(i / 10) * 1.5f - 7});
    for (int i = 0; i < 30; ++i) Tile("Above", tile, material, {static_cast<float>(i), 40, 0});
    // Mirrored in x: its faces wind the other way round and must still show.
    Tile("Mirrored", tile, material, {12, 0, 0}, {-3, 1, 3});

    Pixels p = Render();
    const GlRenderer::Stats& s = renderer->stats();
    // The 100 grid tiles and the mirrored one share a mesh and a material, hence one batch of 101.
    // The 30 tiles at y = 40 lie behind a camera at y = 20 that looks down. Winding is set for a
    // whole draw call, so the negative scale costs a second draw.
    EXPECT_EQ(s.batches, 1);
    EXPECT_EQ(s.instances, 101) << "the tiles above the camera are culled";
    EXPECT_EQ(s.drawCalls, 2) << "one instanced draw, and one for the mirrored tile";
    EXPECT_TRUE(Near(p.At(OnScreen({12, 0, 0})), material->color(), 2 / 255.0f));
    EXPECT_TRUE(Near(p.At(OnScreen({-7, 0, -7})), material->color(), 2 / 255.0f));
    EXPECT_TRUE(Near(p.At(OnScreen({-7.75f, 0, 0})), Color::black(), 1 / 255.0f)) << "between the tiles";
}

TEST_F(RenderWorld, MeshUploadsOnceAgainWhenChangedAndIsFreedWhenGone) {
    LookDown(10);
    MeshRenderer* r = MakeRenderer("Sheet", MeshBuilder::Grid({6, 6}, 2, 2, Color::white()),
                                   std::make_shared<Material>("White", Color::white()));
    Render();
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    Pixels p = Render();
    // The upload counter covers the last frame alone: it was 1 after the first Render and has to
    // be back at 0 here.
    EXPECT_EQ(renderer->stats().meshUploads, 0) << "an unchanged mesh stays on the GPU";
    EXPECT_TRUE(Near(p.At(width / 2, height / 2), Color::white(), 1 / 255.0f));

    r->mesh->SetColor(Color(1, 0, 0));
    p = Render();
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    EXPECT_TRUE(Near(p.At(width / 2, height / 2), Color(1, 0, 0), 1 / 255.0f)) << "the new colours show";
    // The changed mesh has to replace its old GPU copy; a second cache entry would mean that each
    // recolouring leaks one.
    EXPECT_EQ(renderer->stats().cachedMeshes, 1);

    // The mesh is let go while r is still valid, before Destroy. The cache is looked at only after
    // two frames, so the freeing may come a frame later than the entity's end.
    r->mesh.reset();
    Destroy(&r->entity());
    Render();
    Render();
    EXPECT_EQ(renderer->stats().cachedMeshes, 0);
}

TEST_F(RenderWorld, PropertyBlocksAndEmissionColourOneRendererAlone) {
    LookDown(20);
    auto tile = std::make_shared<Mesh>(MeshBuilder::Grid({3, 3}, 1, 1));
    auto white = std::make_shared<Material>("White", Color::white());
    MeshRenderer* plain = Tile("Plain", tile, white, {-5, 0, 0});
    MeshRenderer* tinted = Tile("Tinted", tile, white, {0, 0, 0});
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(1, 0, 0));
    // The tinted tile shares its mesh and material with the plain one, so a tint that leaked into
    // the material would turn the plain tile red as well.
    tinted->SetPropertyBlock(block);
    auto glow = std::make_shared<Material>("Glow", Color::black());
    // The base colour is black, so only the emission shows: (0, 0.4, 0.2) times a power of 2 gives
    // the (0, 0.8, 0.4) expected below.
    glow->SetEmissionColor(Color(0, 0.4f, 0.2f));
    glow->SetFloat("_EmissionPower", 2);
    Tile("Glowing", tile, glow, {5, 0, 0});

    Pixels p = Render();
    EXPECT_TRUE(Near(p.At(OnScreen(plain->transform().position())), Color::white(), 1 / 255.0f));
    EXPECT_TRUE(Near(p.At(OnScreen({0, 0, 0})), Color(1, 0, 0), 1 / 255.0f));
    EXPECT_TRUE(Near(p.At(OnScreen({5, 0, 0})), Color(0, 0.8f, 0.4f), 2 / 255.0f));
    EXPECT_EQ(renderer->stats().batches, 3) << "a renderer with its own values draws alone";

    // A new block replaces the old one as a whole. If the two were merged, the red would survive
    // an empty block.
    tinted->SetPropertyBlock(MaterialPropertyBlock{});
    p = Render();
    EXPECT_TRUE(Near(p.At(OnScreen({0, 0, 0})), Color::white(), 1 / 255.0f)) << "an empty block: the material again";
}

// The tile lies at height 0 and the fog thins from full at _FogMin to none at _FogMax. With -10
// and 10 the tile is half-way, so white and blue mix to (0.5, 0.5, 1); with 5 and 10 it is below
// the floor and wholly blue. A second tile with the same mesh and material, but no block, has to
// stay white throughout.
TEST_F(RenderWorld, ObjectHeightFogComesFromTheRenderersOwnValues) {
    struct Case {
        const char* name;
        float fogMin, fogMax;
        Color expected;
    };
    const Case cases[] = {
        {"below the fog's floor: all fog", 5, 10, Color(0, 0, 1)},
        {"half-way up", -10, 10, Color(0.5f, 0.5f, 1)},
        {"above its top: none", -10, -5, Color::white()},
    };
    LookDown(20);
    auto tile = std::make_shared<Mesh>(MeshBuilder::Grid({4, 4}, 1, 1));
    auto white = std::make_shared<Material>("White", Color::white());
    Tile("Clear", tile, white, {-5, 0, 0});
    MeshRenderer* foggy = Tile("Foggy", tile, white, {5, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialPropertyBlock block;
        block.SetFloat("_FogMin", c.fogMin);
        block.SetFloat("_FogMax", c.fogMax);
        block.SetColor("_FogColor", Color(0, 0, 1));
        block.SetFloat("_FogRelativeWorldOrLocal", 1);
        foggy->SetPropertyBlock(block);
        Pixels p = Render();
        EXPECT_TRUE(Near(p.At(OnScreen({5, 0, 0})), c.expected, 2 / 255.0f));
        EXPECT_TRUE(Near(p.At(OnScreen({-5, 0, 0})), Color::white(), 1 / 255.0f)) << "the other renderer";
    }
    foggy->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_TRUE(Near(Render().At(OnScreen({5, 0, 0})), Color::white(), 1 / 255.0f)) << "block cleared: no fog";
}

TEST_F(RenderWorld, PointLightsLightWhatIsNearThem) {
    // Takes back the white ambient from SetUp, so that the lamp is the only light and a tile out
    // of its range is black.
    RenderSettings::ambientLight = Color::black();
    LookDown(20);
    Entity* lamp = Entity::Create("Lamp");
    lamp->transform().SetPosition({0, 3, 0});
    auto* light = lamp->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = Color(1, 0, 0);
    light->range = 10;
    auto tile = std::make_shared<Mesh>(MeshBuilder::Grid({2, 2}, 1, 1));
    auto white = std::make_shared<Material>("White", Color::white());
    Tile("Near", tile, white, {0, 0, 0});
    Tile("Far", tile, white, {14, 0, 0});
    Pixels p = Render();
    // Straight below at 3 of 10 units: full incidence, (1 − 0.3)² of the light.
    EXPECT_TRUE(Near(p.At(OnScreen({0, 0, 0})), Color(0.49f, 0, 0), 3 / 255.0f));
    // The far tile is about 14.3 units from the lamp, the root of 14² + 3², against a range of 10.
    EXPECT_TRUE(Near(p.At(OnScreen({14, 0, 0})), Color::black(), 1 / 255.0f)) << "out of range";
}

TEST_F(RenderWorld, FogMatchesTheEngineFogFactor) {
    struct Case {
        const char* name;
        FogMode mode;
        bool distanceFog;
        bool heightFog;
        float cameraHeight;
    };
    const Case cases[] = {
        {"linear", FogMode::Linear, true, false, 20},
        {"linear, farther", FogMode::Linear, true, false, 38},
        {"exponential", FogMode::Exponential, true, false, 25},
        {"exponential squared", FogMode::ExponentialSquared, true, false, 25},
        {"height only", FogMode::Linear, false, true, 20},
        {"exponential and height", FogMode::Exponential, true, true, 30},
    };
    Camera* camera = LookDown(20);
    Color surface(0.2f, 0.6f, 0.9f);
    // The ground lies at height 3 and is wide enough to fill the middle of the view, so the middle
    // pixel sees it from cameraHeight - 3 away.
    MakeRenderer("Ground", MeshBuilder::Grid({200, 200}, 1, 1), std::make_shared<Material>("Ground", surface), {0, 3, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings outlast a pass of the loop, so each pass writes all of them rather than
        // only what its case changes.
        RenderSettings::fog = c.distanceFog;
        RenderSettings::fogMode = c.mode;
        RenderSettings::fogColor = Color(1, 0.5f, 0);
        RenderSettings::fogStartDistance = 5;
        RenderSettings::fogEndDistance = 45;
        RenderSettings::fogDensity = 0.04f;
        RenderSettings::heightFog = c.heightFog;
        RenderSettings::heightFogBase = 0;
        RenderSettings::heightFogTop = 10;
        RenderSettings::heightFogDensity = 0.8f;
        camera->transform().SetPosition({0, c.cameraHeight, 0});
        Pixels p = Render();
        // Takes the distance and the height of the surface. With the usual linear formula between
        // 5 and 45, a camera at 20 is 17 away and gets (17 - 5) / 40 = 0.3 fog, and one at 38 gets
        // 0.75.
        float f = RenderSettings::FogFactor(c.cameraHeight - 3, 3);
        // Guards the comparison below: with a factor near zero, a renderer that ignored fog
        // altogether would pass.
        EXPECT_GT(f, 0.05f) << "the case has fog to measure";
        EXPECT_TRUE(Near(p.At(width / 2, height / 2), Color::Lerp(surface, RenderSettings::fogColor, f), 2.5f / 255.0f));
    }
}

TEST_F(RenderWorld, SkyIsTheMaterialsGradientOrTheBackground) {
    Camera* camera = MakeCamera({0, 5, 0}, {0, 5, 10}, Color(0.3f, 0.1f, 0.2f));
    camera->clearFlags = Camera::ClearFlags::Skybox;
    auto day = RenderSettings::CreateSkyMaterial("Day", Color(0.2f, 0.45f, 0.9f), Color(0.8f, 0.9f, 1), Color(0.5f, 0.6f, 0.7f));
    auto night = RenderSettings::CreateSkyMaterial("Night", Color(0.01f, 0.02f, 0.08f), Color(0.1f, 0.12f, 0.25f), Color(0, 0, 0.05f));
    for (const auto& sky : {day, night}) {
        SCOPED_TRACE(sky->name);
        RenderSettings::skybox = sky;
        Pixels p = Render();
        // Near the bottom, in the middle and near the top, so the rays run from below the horizon
        // to above it.
        for (int y : {2, height / 2, height - 3}) {
            Vector2 at{static_cast<float>(width / 3), static_cast<float>(y)};
            // The expected colour uses the view ray of the very pixel that is read, so a shader
            // that rebuilt its rays differently would miss it.
            Color expected = RenderSettings::SkyColor(*sky, camera->ScreenPointToRay(at).direction);
            EXPECT_TRUE(Near(p.At(at), expected, 2 / 255.0f)) << "row " << y;
        }
    }
    RenderSettings::skybox.reset();
    EXPECT_TRUE(Near(Render().At(10, 10), camera->backgroundColor, 1 / 255.0f)) << "no sky material: the camera's colour";
}

TEST_F(RenderWorld, SunShowsItsDiscAndHaloOverTheGradient) {
    // The camera looks straight at a sun 20 degrees up; the halo fades as
    // the cosine to the 64th, the disc covers its size in degrees.
    const float elevation = 20;
    Camera* camera = MakeCamera({0, 5, 0}, {0, 5, 10});
    // A positive pitch looks down, as in LookDown, so the minus sign raises the view to the sun's
    // elevation.
    camera->transform().SetRotation(Quaternion::Euler(-elevation, 0, 0));
    camera->clearFlags = Camera::ClearFlags::Skybox;
    auto sky = RenderSettings::CreateSkyMaterial("Day", Color(0.2f, 0.45f, 0.9f), Color(0.8f, 0.9f, 1), Color(0.5f, 0.6f, 0.7f));
    const Color sunColour(1, 0.9f, 0.4f);
    sky->SetFloat("_SunSize", 3);
    sky->SetColor("_SunColor", sunColour);
    RenderSettings::skybox = sky;
    Entity* sunEntity = Entity::Create("Sun");
    sunEntity->transform().SetRotation(Quaternion::Euler(elevation, 180, 0));  // shining back towards the camera
    auto* sun = sunEntity->AddComponent<Light>();
    sun->type = Light::Type::Directional;
    Pixels p = Render();
    // The light's forward axis is the way its light travels, so the sun itself stands in the
    // opposite direction.
    const Vector3 towardSun = -sunEntity->transform().forward();
    const Vector2 middle{static_cast<float>(width / 2), static_cast<float>(height / 2)};
    // A dot product of 0.9995 is an angle of about 1.8 degrees, so the middle pixel is sure to be
    // on the disc before its colour is judged.
    ASSERT_GT(Vector3::Dot(camera->ScreenPointToRay(middle).direction, towardSun), 0.9995f) << "the sun is in the middle";
    EXPECT_TRUE(Near(p.At(middle), sunColour, 2 / 255.0f)) << "the disc";
    for (float dx : {25.0f, 60.0f, 150.0f}) {
        SCOPED_TRACE(dx);
        const Vector2 at{middle.x + dx, middle.y};
        const Vector3 d = camera->ScreenPointToRay(at).direction;
        const float cosine = std::max(Vector3::Dot(d, towardSun), 0.0f);
        ASSERT_LT(cosine, std::cos(3 * Mathf::Deg2Rad)) << "off the disc";
        // The halo adds at most 35% of the sun's colour. At 10 degrees off, the cosine is 0.985
        // and its 64th power about 0.37, which leaves some 13%. The clamp to zero above keeps
        // directions behind the viewer from adding a halo, since an even power would make them
        // positive.
        const Color expected = Color::Lerp(RenderSettings::SkyColor(*sky, d), sunColour, 0.35f * std::pow(cosine, 64.0f));
        EXPECT_TRUE(Near(p.At(at), expected, 3 / 255.0f));
    }
    // The static settings would otherwise hold the material beyond the end of this test.
    RenderSettings::skybox.reset();
}

TEST_F(RenderWorld, SkyIsLeftOutWhereTheFloorCoversTheView) {
    // Nothing stands on this floor, so where the sky is left out the clear
    // colour (the horizon's) shows: looking down onto it from above, and not
    // from below it, nor beyond its reach.
    struct Case {
        const char* name;
        float height;
        float reach;
        bool skyBelowHorizon;
    };
    const Case cases[] = {
        {"above the floor", 50, 5000, false},
        {"under the floor", -50, 5000, true},
        {"floor out of reach", 50, 100, true},
        {"no floor", 50, 0, true},
    };
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 10});
    camera->clearFlags = Camera::ClearFlags::Skybox;
    camera->transform().SetRotation(Quaternion::Euler(20, 0, 0));  // the lower half looks steeply down
    RenderSettings::skybox = RenderSettings::CreateSkyMaterial("Day", Color(0.2f, 0.45f, 0.9f), Color(0.8f, 0.9f, 1),
                                                               Color(0.5f, 0.6f, 0.7f));
    // The floor stays at height 0 and the camera moves, so a height of 50 looks down onto it and
    // -50 is beneath it. A reach of 0 stands for having no floor.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().SetPosition({0, c.height, 0});
        RenderSettings::skyFloorHeight = 0;
        RenderSettings::skyFloorReach = c.reach;
        Pixels p = Render();
        const Vector2 low{static_cast<float>(width / 2), 4};
        const Color sky = RenderSettings::SkyColor(*RenderSettings::skybox, camera->ScreenPointToRay(low).direction);
        // Has to equal the second colour given to CreateSkyMaterial above, because that is what
        // the clear leaves where no sky is drawn.
        const Color horizon(0.8f, 0.9f, 1);
        // If the sky at this pixel were close to the horizon's colour, the next check would pass
        // whether or not the sky had been left out.
        ASSERT_FALSE(Near(sky, horizon, 0.05f)) << "the two can be told apart";
        EXPECT_TRUE(Near(p.At(low), c.skyBelowHorizon ? sky : horizon, 3 / 255.0f));
        // The camera is pitched 20 degrees down, so this row is above the horizon only while half
        // the vertical field of view is larger than that.
        const Vector2 high{static_cast<float>(width / 2), static_cast<float>(height - 4)};
        EXPECT_TRUE(Near(p.At(high), RenderSettings::SkyColor(*RenderSettings::skybox,
                                                               camera->ScreenPointToRay(high).direction),
                         3 / 255.0f))
            << "above the horizon the sky is always drawn";
    }
    RenderSettings::skybox.reset();
}

TEST_F(RenderWorld, TransparentSurfacesBlendFarToNear) {
    LookDown(20);
    auto sheet = std::make_shared<Mesh>(MeshBuilder::Grid({8, 8}, 1, 1));
    Tile("Floor", sheet, std::make_shared<Material>("White", Color::white()), {0, 0, 0});
    auto blue = std::make_shared<Material>("Blue", Color(0, 0, 1, 0.5f));
    blue->transparent = true;
    auto red = std::make_shared<Material>("Red", Color(1, 0, 0, 0.5f));
    red->transparent = true;
    // Made near first, so only the sorting puts the far one down first.
    Tile("Near", sheet, red, {0, 2, 0});
    Tile("Far", sheet, blue, {0, 1, 0});
    Pixels p = Render();
    // White, then half blue, then half red over that.
    EXPECT_TRUE(Near(p.At(width / 2, height / 2), Color(0.75f, 0.25f, 0.5f), 3 / 255.0f));
}

TEST_F(RenderWorld, ParticlesAndLinesDrawWhereTheyAre) {
    LookDown(20);
    Entity* e = Entity::Create("Sparks");
    e->transform().SetPosition({-4, 0, 2});
    auto* ps = e->AddComponent<ParticleSystem>();
    // No automatic start, no speed, no shape and no rate: the one particle from Emit stays exactly
    // at the emitter, and its lifetime of 10 seconds outlasts the frame.
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startLifetime = 10;
    ps->main.startSize = 3;
    ps->main.startColor = Color(0, 1, 0);
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->shape.enabled = false;
    ps->emission.rateOverTime = 0;
    ps->Emit(1);

    auto* line = Entity::Create("Path")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-8, 0, -5});
    line->SetPosition(1, {8, 0, -5});
    line->SetWidth(1);
    line->SetColor(Color(1, 0, 1));

    Pixels p = Render();
    EXPECT_TRUE(Near(p.At(OnScreen({-4, 0, 2})), Color(0, 1, 0), 2 / 255.0f)) << "the particle";
    // Four units from the centre of a particle of size 3, whose edge is only 1.5 away.
    EXPECT_TRUE(Near(p.At(OnScreen({-4, 0, 6})), Color::black(), 1 / 255.0f)) << "only a small disc";
    EXPECT_TRUE(Near(p.At(OnScreen({3, 0, -5})), Color(1, 0, 1), 2 / 255.0f)) << "the line";
    EXPECT_EQ(renderer->stats().particles, 1);
    // Two points make one segment; the count is of the pieces between points, not of the points.
    EXPECT_EQ(renderer->stats().lineSegments, 1);
}

TEST_F(RenderWorld, WaterMovesStillSurfacesDoNot) {
    for (float wave : {0.8f, 0.0f}) {
        SCOPED_TRACE(wave);
        // Both passes start from the same settings, so the wave height is the only thing that
        // differs between them.
        RenderSettings::Reset();
        Camera* camera = MakeCamera({0, 12, -20}, {0, 0, 10});
        Entity* sunEntity = Entity::Create("Sun");
        sunEntity->transform().SetRotation(Quaternion::Euler(35, 20, 0));
        RenderSettings::sun = sunEntity->AddComponent<Light>();
        auto water = std::make_shared<Material>("Water", Color(0.2f, 0.5f, 0.7f));
        water->SetFloat("_WaveHeight", wave);
        water->SetFloat("_WaveLength", 12);
        water->SetFloat("_Specular", 0.4f);
        MeshRenderer* sea = MakeRenderer("Sea", MeshBuilder::Grid({120, 120}, 40, 40), water);
        Pixels before = Render();
        Pixels after = Render(0.5);
        int changed = 0;
        // Counts bytes, not pixels, so a single changed pixel can add up to four. With no waves
        // the two pictures must match to the last byte, although half a second has passed between
        // them.
        for (std::size_t i = 0; i < before.rgba.size(); ++i) changed += before.rgba[i] != after.rgba[i];
        if (wave > 0)
            EXPECT_GT(changed, 1000);
        else
            EXPECT_EQ(changed, 0);
        Destroy(&sea->entity());
        Destroy(&camera->entity());
        Destroy(sunEntity);
        // The old camera and sun have to be gone before the next pass makes its own, and this
        // frame lets their destruction finish.
        world->Frame();
    }
}

TEST_F(RenderWorld, ShutdownFreesAndStopsDrawing) {
    LookDown(10);
    MakeRenderer("Sheet", MeshBuilder::Grid({6, 6}, 1, 1), std::make_shared<Material>("White", Color::white()));
    // Draws once so that there are GPU objects for Shutdown to free.
    Render();
    ASSERT_TRUE(renderer->ready());
    renderer->Shutdown();
    EXPECT_FALSE(renderer->ready());
    // Blue is put down by hand. It can survive the next Render only if the renderer neither clears
    // nor draws.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(Near(Render().At(width / 2, height / 2), Color(0, 0, 1), 1 / 255.0f)) << "nothing drawn after shutdown";
    // GL keeps an error flag until it is read, so this also catches a bad call made during the
    // shutdown.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
