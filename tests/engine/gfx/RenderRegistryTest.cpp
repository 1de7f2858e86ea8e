/*
 * Checks that the render registry lists exactly the active, enabled components, that static
 * batching replaces many renderers with a few merged ones, and that a line renderer keeps a fixed
 * number of points. Batching and registry meet in the tests: Combine disables the source
 * renderers, which takes them off the registry's lists, and the merged ones appear there instead.
 * The registry is reached through a global getter, so the exact list comparisons count on nothing
 * else being registered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/LineRenderer.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/gfx/RenderRegistry.hpp"
#include "engine/gfx/StaticBatching.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {
// Compares addresses without following them, so it can still be asked about a component that has
// been destroyed.
template <class T>
bool Listed(const std::vector<T*>& list, const T* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
}  // namespace

TEST(RenderRegistry_Membership, FollowsEnableActivationAndDestroy) {
    TestWorld world;
    Entity* parent = world.Create("parent");
    Entity* e = world.Create("child", parent);
    auto* mr = e->AddComponent<MeshRenderer>();
    auto* light = e->AddComponent<Light>();
    auto* line = e->AddComponent<LineRenderer>();
    auto* ps = e->AddComponent<ParticleSystem>();
    auto* other = world.Create("other")->AddComponent<MeshRenderer>();
    RenderRegistry& reg = RenderRegistry::Get();
    auto all = [&] {
        return Listed(reg.meshRenderers(), mr) && Listed(reg.lights(), light) && Listed(reg.lineRenderers(), line) &&
               Listed(reg.particleSystems(), ps);
    };
    // Stricter than the opposite of all(): every one of the four must be gone, not just one.
    auto none = [&] {
        return !Listed(reg.meshRenderers(), mr) && !Listed(reg.lights(), light) && !Listed(reg.lineRenderers(), line) &&
               !Listed(reg.particleSystems(), ps);
    };
    EXPECT_TRUE(all());
    parent->SetActive(false);  // inactive in the hierarchy, not by its own flag
    EXPECT_TRUE(none());
    EXPECT_TRUE(Listed(reg.meshRenderers(), other));
    parent->SetActive(true);
    EXPECT_TRUE(all());
    mr->SetEnabled(false);
    EXPECT_FALSE(Listed(reg.meshRenderers(), mr));
    // The exact comparison also shows that disabling one renderer leaves its neighbour's entry
    // alone.
    EXPECT_EQ(reg.meshRenderers(), std::vector<MeshRenderer*>{other});
    mr->SetEnabled(true);
    Destroy(e);
    // Destruction is checked after a frame has run, giving it the chance to complete.
    world.Frame();
    EXPECT_TRUE(none());
    EXPECT_EQ(reg.meshRenderers(), std::vector<MeshRenderer*>{other});
}

TEST(RenderRegistry_Membership, CamerasKeepTheOrderTheyWereEnabledIn) {
    TestWorld world;
    auto* a = world.Create("a")->AddComponent<Camera>();
    auto* b = world.Create("b")->AddComponent<Camera>();
    auto* c = world.Create("c")->AddComponent<Camera>();
    a->SetEnabled(false);
    EXPECT_EQ(RenderRegistry::Get().cameras(), (std::vector<Camera*>{b, c}));
    // Enabling again appends: a goes behind b and c and does not get its first place back.
    a->SetEnabled(true);
    EXPECT_EQ(RenderRegistry::Get().cameras(), (std::vector<Camera*>{b, c, a}));
}

TEST(StaticBatching_Combine, MergesStaticRenderersPerMaterialInTheRootsFrame) {
    TestWorld world;
    Entity* town = world.Create("Town");
    town->transform().SetPosition({100, 0, 50});
    // The root is both moved and turned, so vertices baked in world space, or without undoing the
    // root's rotation, would land in the wrong place. A quarter turn keeps the boxes axis-aligned,
    // so merged and separate bounds can match closely.
    town->transform().SetEulerAngles({0, 90, 0});
    auto wall = std::make_shared<Material>("Wall", Color::white());
    auto roof = std::make_shared<Material>("Roof", Color::red());
    auto box = std::make_shared<Mesh>(MeshBuilder::Box({2, 2, 2}));
    box->isStatic = true;
    auto moving = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));

    Bounds wallWorld;
    std::vector<MeshRenderer*> walls, roofs;
    // Places a renderer under the town at a local offset, so its world position includes the
    // root's transform.
    auto add = [&](const char* name, Vector3 at, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
        Entity* e = world.Create(name, town);
        e->transform().SetLocalPosition(at);
        auto* r = e->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterial = std::move(mat);
        return r;
    };
    for (int i = 0; i < 3; ++i) walls.push_back(add("house", {i * 10.0f, 0, 0}, box, wall));
    // Starts from a real wall, so that the contents of a default Bounds cannot stretch the union.
    // It is measured before Combine to record where the houses stood.
    wallWorld = walls[0]->bounds();
    for (MeshRenderer* w : walls) wallWorld.Encapsulate(w->bounds());
    for (int i = 0; i < 2; ++i) roofs.push_back(add("roof", {i * 10.0f, 2, 0}, box, roof));
    // Neither of these two may be merged: the door's mesh is not marked static, and the tinted box
    // has its own property block, which a shared batch would lose.
    MeshRenderer* door = add("door", {0, 0, 3}, moving, wall);
    MeshRenderer* tinted = add("tinted", {0, 0, 6}, box, wall);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::blue());
    tinted->SetPropertyBlock(block);

    // Returns the number of batches made, one for each of the two materials.
    EXPECT_EQ(StaticBatching::Combine(*town), 2);
    for (MeshRenderer* r : walls) EXPECT_FALSE(r->enabled());
    for (MeshRenderer* r : roofs) EXPECT_FALSE(r->enabled());
    EXPECT_TRUE(door->enabled());
    EXPECT_TRUE(tinted->enabled());

    Entity* combinedWalls = town->FindChild("Combined Wall");
    ASSERT_NE(combinedWalls, nullptr);
    auto* cw = combinedWalls->GetComponent<MeshRenderer>();
    EXPECT_EQ(cw->sharedMaterial, wall);
    // Three boxes of 12 triangles each; the two roofs below give 24.
    EXPECT_EQ(cw->mesh->triangleCount(), 36);
    // Baked into the root's frame: in the world it lands where the houses stood.
    Bounds got = cw->bounds();
    EXPECT_NEAR((got.center - wallWorld.center).magnitude(), 0, 1e-3f);
    EXPECT_NEAR((got.extents - wallWorld.extents).magnitude(), 0, 1e-3f);
    ASSERT_NE(town->FindChild("Combined Roof"), nullptr);
    EXPECT_EQ(town->FindChild("Combined Roof")->GetComponent<MeshRenderer>()->mesh->triangleCount(), 24);
    EXPECT_EQ(RenderRegistry::Get().meshRenderers().size(), 4u);  // two batches, door, tinted
}

TEST(StaticBatching_Combine, CellSizeKeepsDistantGroupsApart) {
    TestWorld world;
    Entity* root = world.Create("World");
    auto mat = std::make_shared<Material>("Rock");
    auto rock = std::make_shared<Mesh>(MeshBuilder::Sphere(1, 6, 4));
    rock->isStatic = true;
    for (float x : {1.0f, 5.0f, 301.0f, 305.0f}) {
        Entity* e = world.Create("rock", root);
        e->transform().SetPosition({x, 0, 0});
        auto* r = e->AddComponent<MeshRenderer>();
        r->mesh = rock;
        r->sharedMaterial = mat;
    }
    // With cells of 100 units, the rocks at 1 and 5 share a batch and those at 301 and 305 share
    // another. They all have one material, so distance alone splits them.
    EXPECT_EQ(StaticBatching::Combine(*root, 100), 2);
    int lone = 0;
    // Counts listed renderers that still draw the original rock mesh; zero means all four sources
    // were disabled.
    for (MeshRenderer* r : RenderRegistry::Get().meshRenderers()) lone += r->mesh == rock ? 1 : 0;
    EXPECT_EQ(lone, 0);
    EXPECT_EQ(RenderRegistry::Get().meshRenderers().size(), 2u);
}

TEST(LineRenderer_Points, CountIsSetOnceAndPointsFillIt) {
    TestWorld world;
    Entity* e = world.Create("path");
    e->transform().SetPosition({10, 0, 0});
    auto* line = e->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    std::vector<Vector3> corners = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {9, 9, 9}, {8, 8, 8}};
    // Five points go into three slots: the first three are kept and the count does not grow.
    line->SetPositions(corners);
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), (Vector3{5, 0, 5}));
    std::vector<Vector3> two = {{1, 1, 1}, {2, 2, 2}};
    // A shorter list overwrites the first two points and leaves the third as it was.
    line->SetPositions(two);
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{1, 1, 1}, {2, 2, 2}, {5, 0, 5}}));

    LogCapture log;
    // Valid indices are 0 to 2. The bounds below also show that the rejected point at the origin
    // was not added.
    line->SetPosition(3, {});
    EXPECT_TRUE(log.Contains("SetPosition(3) is outside its 3 points"));

    line->SetWidth(2);
    Bounds b = line->bounds();
    // The points span (1, 0, 1) to (5, 2, 5), and half the width of 2 is added on every side. The
    // entity's offset of 10 plays no part while the points are in world space.
    EXPECT_EQ(b.min(), (Vector3{0, -1, 0}));
    EXPECT_EQ(b.max(), (Vector3{6, 3, 6}));
    line->useWorldSpace = false;
    // Now the same stored point is read as local, so the entity's x of 10 is added to 5.
    EXPECT_EQ(line->WorldPosition(2), (Vector3{15, 0, 5}));
}
