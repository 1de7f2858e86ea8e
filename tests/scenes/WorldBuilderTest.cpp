/*
 * Builds the whole world from the shipped layout for each test and examines it by walking the
 * entity tree, casting rays and spheres into the physics world, and reading the sea's mesh. The
 * layout is the reference: its ground heights, islands, runways and buildings tell what the built
 * entities must match. The fixture runs one physics step after loading, because the queries need
 * the colliders in place. Only the cloud test steps frames of its own, as it watches something
 * that changes over time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "game/aircraft/DestroyBuilding.hpp"
#include "game/presentation/CloudFade.hpp"
#include "game/presentation/ObjectFogController.hpp"
#include "game/presentation/PlaneShadow.hpp"
#include "scenes/world/WorldBuilder.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky {
namespace {

class WorldBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout = ShippedContent()->layout;
        // The builder dereferences the layout, so this has to stop the set-up before the scene is
        // loaded.
        ASSERT_TRUE(layout);
        world.LoadScenes({{"W", [this](Scene&) { root = WorldBuilder::Build(*layout, nullptr); }}});
        world.FixedSteps(1);  // colliders join the physics world
    }
    TestWorld world;
    // Shared ownership keeps the layout alive for the tests, which go on comparing against it
    // after the build.
    std::shared_ptr<const WorldLayout> layout;
    Entity* root = nullptr;
};

TEST_F(WorldBuilderTest, Sea_IsAWaterVolumeWhoseSurfaceIsAtTwelve) {
    Entity* sea = Entity::Find("World/Sea");
    ASSERT_TRUE(sea);
    EXPECT_EQ(sea->tag, "Water");
    auto* volume = sea->GetComponent<BoxCollider>();
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->isTrigger);
    // The top is the entity's height plus the box's centre offset plus half its height. The offset
    // counts, since the box need not be centred on its entity.
    float top = sea->transform().position().y + volume->center.y + volume->size.y * 0.5f;
    EXPECT_FLOAT_EQ(top, 12);
    EXPECT_TRUE(Entity::Find("World/Sea/Surface")->GetComponent<MeshRenderer>());
    // Something just under the surface far from land is in the water; just above, it is not.
    auto wet = Physics::OverlapSphere({0, 11, -20000}, 0.5f, true);
    // With a radius of 0.5 the first sphere spans 10.5 to 11.5 and this one 12.5 to 13.5, so both
    // stay clear of the surface at 12. The final true lets triggers be found, which the sea needs
    // because its volume is one.
    auto dry = Physics::OverlapSphere({0, 13, -20000}, 0.5f, true);
    ASSERT_EQ(wet.size(), 1u);
    EXPECT_EQ(wet[0]->entity().tag, "Water");
    EXPECT_TRUE(dry.empty());
}

TEST_F(WorldBuilderTest, Airports_HaveFloorRunwaysUnderTaggedVolumes) {
    Entity* airports = Entity::Find("World/Airports");
    ASSERT_TRUE(airports);
    ASSERT_GE(airports->children().size(), 4u);
    std::set<std::string> tags;
    for (Entity* a : airports->children()) {
        Entity* runway = a->FindChild("Runway");
        Entity* volume = a->FindChild("Volume");
        ASSERT_TRUE(runway && volume && a->FindChild("Start")) << a->name;
        EXPECT_EQ(runway->tag, "Floor");
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix \"Airport\" and leaves the rest of the tag free.
        EXPECT_EQ(volume->tag.rfind("Airport", 0), 0u) << volume->tag;
        EXPECT_TRUE(volume->GetComponent<BoxCollider>()->isTrigger);
        tags.insert(volume->tag);
        // A ray from above the start point meets the runway itself, at its surface.
        Vector3 start = a->FindChild("Start")->transform().position();
        RaycastHit hit;
        // The ray must not stop at the airport's trigger volume, or the name checked next would be
        // Volume and not Runway.
        ASSERT_TRUE(Physics::Raycast(start + Vector3{0, 50, 0}, Vector3::down(), 100, hit)) << a->name;
        EXPECT_EQ(hit.collider->entity().name, "Runway") << a->name;
        EXPECT_NEAR(hit.point.y, start.y, 0.01f) << a->name;
    }
    // A set drops duplicates, so the sizes agree only if no two airports share a tag.
    EXPECT_EQ(tags.size(), airports->children().size());
}

TEST_F(WorldBuilderTest, Islands_AreFloorGroundAndTargetsAreSolidTargets) {
    for (const auto& g : layout->islands) {
        Entity* e = Entity::Find("World/Islands/" + g.name);
        ASSERT_TRUE(e) << g.name;
        EXPECT_EQ(e->tag, "Floor");
        EXPECT_TRUE(e->GetComponent<HeightFieldCollider>());
    }
    Entity* targets = Entity::Find("World/Targets");
    ASSERT_TRUE(targets);
    EXPECT_GE(targets->children().size(), 3u);
    for (Entity* t : targets->children()) {
        EXPECT_EQ(t->tag, "Target") << t->name;
        ASSERT_TRUE(t->GetComponent<BoxCollider>()) << t->name;
        // A trigger would let the plane fly through the target, so the collider has to be solid.
        EXPECT_FALSE(t->GetComponent<BoxCollider>()->isTrigger) << t->name;
    }
}

TEST_F(WorldBuilderTest, TreesAndHouses_AreSolid) {
    // Hundreds of them share one collider per island or town, but each still stops a plane.
    const auto& tree = layout->trees.front();
    RaycastHit hit;
    // The ray starts 200 above the tree's base and is 400 long, so it would reach the ground if
    // the crown were missing. The height check below then tells the two apart.
    ASSERT_TRUE(Physics::Raycast(tree.position + Vector3{0, 200, 0}, Vector3::down(), 400, hit));
    EXPECT_EQ(hit.collider->entity().Path(), "World/Trees/" + tree.island);
    EXPECT_GT(hit.point.y, tree.position.y + 20) << "the crown, not the ground";
    // Only the first building that cannot be demolished is tried, as the break ends the loop.
    // Buildings that can be demolished are skipped because they are entities of their own and not
    // part of the town's shared collider.
    for (const auto& b : layout->buildings)
        if (!b.demolishable) {
            // The ray starts 100 above the roof. A building standing at y = 20 and 30 high must be
            // hit at 50, its base plus its height.
            ASSERT_TRUE(Physics::Raycast(b.base + Vector3{0, b.size.y + 100, 0}, Vector3::down(), 300, hit)) << b.name;
            EXPECT_EQ(hit.collider->entity().Path(), "World/Towns/" + b.town) << b.name;
            EXPECT_NEAR(hit.point.y, b.base.y + b.size.y, 0.01f) << b.name;
            break;
        }
}

TEST_F(WorldBuilderTest, DemolishableBuildings_CarryTheBuildingCrashWithItsParts) {
    int demolishable = 0;
    for (DestroyBuilding* d : root->GetComponentsInChildren<DestroyBuilding>()) {
        ++demolishable;
        ASSERT_TRUE(d->cutCam && d->destroyParticles) << d->entity().name;
        EXPECT_FALSE(d->destroyParticles->entity().activeSelf()) << "debris waits until the crash";
        int solid = 0, trigger = 0;
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands on the matching one.
        for (BoxCollider* b : d->entity().GetComponents<BoxCollider>()) (b->isTrigger ? trigger : solid)++;
        EXPECT_EQ(solid, 1) << d->entity().name;
        EXPECT_EQ(trigger, 1) << d->entity().name;
        // The cut-scene camera sees the building over open ground and looks
        // straight at it, whatever slope the town stands on.
        const Vector3 eye = d->cutCam->position();
        // A collider's centre is given in the building's own space and has to be transformed
        // before it can be compared with the camera's position.
        const Vector3 middle = d->entity().transform().TransformPoint(
            d->entity().GetComponents<BoxCollider>().front()->center);
        // Walks the line of sight from the camera in steps of a twentieth and stops short of the
        // building. Near its middle the line may rightly come within 10 of the ground: a building
        // 16 high has its middle only 8 up.
        for (float t = 0; t < 0.9f; t += 0.05f) {
            const Vector3 p = Vector3::Lerp(eye, middle, t);
            EXPECT_GT(p.y, layout->GroundHeight(p.x, p.z) + 10) << d->entity().name << " at " << t;
        }
        // Both vectors have length 1, so the dot product is the cosine of the angle between them.
        // A value of 0.99 allows about 8 degrees off the middle.
        EXPECT_GT(Vector3::Dot(d->cutCam->forward(), (middle - eye).normalized()), 0.99f) << d->entity().name;
    }
    EXPECT_GE(demolishable, 4);
    EXPECT_TRUE(Entity::Find("World/Towns/HarbourTown/OldWarehouse")) << "a level demolishes it by name";
}

TEST_F(WorldBuilderTest, StaticGeometry_IsMergedIntoAFewDraws) {
    int draws = 0, triangles = 0;
    // Inactive renderers and those without a mesh are left out, so each one counted stands for one
    // draw.
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
        if (r->isActiveAndEnabled() && r->mesh) {
            ++draws;
            triangles += r->mesh->triangleCount();
        }
    EXPECT_LE(draws, 40) << "the software rasteriser pays per draw";
    EXPECT_LT(triangles, 120000);
    // Without this the limits above could be met by a world that is simply empty.
    EXPECT_GT(layout->trees.size() + layout->buildings.size(), 300u) << "while the world has hundreds of objects";
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// The sea is left out under the islands, where it could never be seen; a
// view down anywhere still meets water or ground above it, so the sky may
// be left out there too.
TEST_F(WorldBuilderTest, Sea_IsLeftOutOnlyUnderDryGround) {
    const Mesh& sea = *Entity::Find("World/Sea/Surface")->GetComponent<MeshRenderer>()->mesh;
    const auto& v = sea.vertices();
    const auto& t = sea.triangles();
    // The sea's quads as squares (every two triangles share the first corner).
    struct Square {
        // Bounds of one quad on the ground plane. Height is left out because only the area covered
        // matters here.
        float x0, z0, x1, z1;
    };
    std::vector<Square> squares;
    // Six indices make one quad. The i + 5 in the condition keeps the inner loop inside the array
    // even if the count is not a multiple of six.
    for (std::size_t i = 0; i + 5 < t.size(); i += 6) {
        // Starts inside out, with the lower bounds huge and the upper ones hugely negative, so the
        // first corner replaces all four.
        Square s{1e9f, 1e9f, -1e9f, -1e9f};
        for (std::size_t k = 0; k < 6; ++k) {
            const Vector3 p = v[t[i + k]];
            s = {std::min(s.x0, p.x), std::min(s.z0, p.z), std::max(s.x1, p.x), std::max(s.z1, p.z)};
        }
        squares.push_back(s);
    }
    const float half = layout->seaExtent * 0.5f;
    int dry = 0, gaps = 0;
    // Samples the sea's whole square on a grid 250 apart, starting 25 in from the edge. Every
    // point is tested against all squares, so a finer grid makes the test slower with the square
    // of the refinement.
    for (float x = -half + 25; x < half; x += 250)
        for (float z = -half + 25; z < half; z += 250) {
            const bool water = std::any_of(squares.begin(), squares.end(), [&](const Square& s) {
                // The edges are included, so a point exactly on the line between two quads counts
                // as water and not as a gap.
                return x >= s.x0 && x <= s.x1 && z >= s.z0 && z <= s.z1;
            });
            if (water) continue;
            ++dry;
            // Ground must stand at least 2 above the sea to excuse missing water. With the sea at
            // 12, ground at 13.5 is still a gap, while ground at 14 is dry.
            if (layout->GroundHeight(x, z) < layout->seaLevel + 2) ++gaps;
        }
    // If the sea were whole, no point would be dry and the check for gaps would pass without
    // having looked at anything.
    EXPECT_GT(dry, 20) << "the islands' dry middles carry no sea";
    EXPECT_EQ(gaps, 0) << "points with neither sea nor dry ground over them";
    // The build also sets how far the sky may be left out below. It must end where the sea ends,
    // since beyond that there is nothing else to see.
    EXPECT_FLOAT_EQ(RenderSettings::skyFloorReach, half);
    EXPECT_GT(RenderSettings::skyFloorHeight, layout->seaLevel);
}

// Over the shelf the sea is pale and green; out at sea it is the deep blue.
TEST_F(WorldBuilderTest, Sea_IsColouredByTheDepthUnderIt) {
    const Mesh& sea = *Entity::Find("World/Sea/Surface")->GetComponent<MeshRenderer>()->mesh;
    const auto& v = sea.vertices();
    const auto& c = sea.colors();
    // Colours are matched to corners by index, so the two arrays must be equally long before the
    // loop reads both.
    ASSERT_EQ(v.size(), c.size());
    // Both start outside the range of a colour. If no shallow corner turns up, -1 fails the
    // assertion below; if no deep one does, 2 makes the comparison impossible to meet.
    float shallowGreen = -1, deepGreen = 2;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Depth is positive under water and negative on land: with the sea at 12, ground at -70
        // gives 82. Corners between 4 and 80 deep take no part.
        const float depth = layout->seaLevel - layout->GroundHeight(v[i].x, v[i].z);
        // Keeps the greenest shallow corner and, below, the least green deep one. The extremes are
        // compared, so this does not promise that every shallow corner is paler.
        if (depth > 0 && depth < 4) shallowGreen = std::max(shallowGreen, c[i].g);
        if (depth > 80) deepGreen = std::min(deepGreen, c[i].g);
    }
    ASSERT_GE(shallowGreen, 0) << "some of the sea's corners lie over the shelf";
    EXPECT_GT(shallowGreen, deepGreen + 0.2f);
    EXPECT_LT(v.size(), 40000u) << "fine cells only along the coasts";
}

// Cloud banks and the shadow are only drawn: nothing the plane could hit,
// and the banks keep away from every runway and well above the sea.
TEST_F(WorldBuilderTest, CloudsAndShadow_StandClearOfTheFlightAndTouchNothing) {
    Entity* clouds = Entity::Find("World/Clouds");
    ASSERT_TRUE(clouds);
    ASSERT_GE(clouds->children().size(), 3u);
    for (Entity* bank : clouds->children()) {
        const Vector3 p = bank->transform().position();
        EXPECT_GE(p.y, 380) << bank->name;
        // Ground below sea level under the bank's position means it hangs over water and not over
        // an island.
        EXPECT_LT(layout->GroundHeight(p.x, p.z), layout->seaLevel) << bank->name;
        // Only the distance along the ground counts, so a bank cannot pass by being high above a
        // runway.
        for (const auto& r : layout->runways) EXPECT_GT(std::hypot(p.x - r.center.x, p.z - r.center.z), 3000) << bank->name;
        EXPECT_TRUE(bank->GetComponent<CloudFade>()) << bank->name;
        EXPECT_FALSE(bank->GetComponentInChildren<Collider>()) << bank->name;
    }
    Entity* shadow = Entity::Find("World/PlaneShadow");
    ASSERT_TRUE(shadow);
    EXPECT_FALSE(shadow->GetComponentInChildren<Collider>());
    EXPECT_TRUE(shadow->GetComponent<PlaneShadow>());
}

// A bank far from the camera holds still once formed, and moves on again
// when the camera comes near.
TEST_F(WorldBuilderTest, Clouds_HoldStillFarFromTheCamera) {
    Entity* bank = Entity::Find("World/Clouds")->children().front();
    auto* ps = bank->GetComponent<ParticleSystem>();
    Entity* cam = Entity::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    // The bank is first watched from 30000 away and later from 2000. The distance at which it
    // stops lies somewhere between, and this test does not fix it more closely.
    cam->transform().SetPosition(bank->transform().position() + Vector3{30000, 0, 0});
    world.Frames(3);
    // Checked before the pause, because a system stopped before it had made any particles would
    // also hold still but leave an empty sky.
    ASSERT_GT(ps->particleCount(), 0) << "the bank formed";
    EXPECT_TRUE(ps->isPaused());
    cam->transform().SetPosition(bank->transform().position() + Vector3{2000, 0, 0});
    // One frame lets the bank notice the nearer camera and start again before its clock is read.
    world.Frame();
    const float t = ps->time();
    world.Frames(3);
    EXPECT_FALSE(ps->isPaused());
    // The pause flag alone could be cleared without anything moving, so the clock must have
    // advanced over the three frames as well.
    EXPECT_GT(ps->time(), t);
}

// The islands' low ground carries the coastal mist, and the scene's fog
// controller drives it.
TEST_F(WorldBuilderTest, Terrain_CarriesTheCoastalMist) {
    int misted = 0;
    std::vector<Entity*> all{root};
    // Visits the whole tree level by level, with the list growing as it is read. The loop uses an
    // index because adding children may move the vector's storage, which would break an iterator.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (Entity* c : all[i]->children()) all.push_back(c);
    for (Entity* child : all)
        if (auto* fog = child->GetComponent<ObjectFogController>()) {
            ++misted;
            EXPECT_TRUE(fog->overridedFromGlobalController) << child->name;
            EXPECT_EQ(fog->fogSimulationSpace, FogSpace::World) << child->name;
            // The mist needs a band with some height, so the upper limit must lie strictly above
            // the lower one.
            EXPECT_GT(fog->fogMaximalHeight, fog->fogMinimalHeight) << child->name;
        }
    // The checks above run only where a fog component is found, so this keeps the test from
    // passing on a world with no mist at all.
    EXPECT_GE(misted, 1);
}

}  // namespace
}  // namespace sky
