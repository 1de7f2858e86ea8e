/*
 * Checks how fog settings travel from a material into a controller's fields and from there, frame
 * by frame, into the property block of its renderer. `FogObject` builds one such object with its
 * own material, and `ResolveFloat` or `ResolveColor` shows the value the renderer ends up with.
 * The last test adds a global controller, which takes over the objects flagged for it and gives
 * them back once it is destroyed.
 */
#include "game/presentation/ObjectFogController.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "game/presentation/GlobalFogController.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using F = ObjectFogController;

// Makes a new material on each call, so two fog objects share none. Switches are stored as floats
// and count as on from a half upwards: 0.6 turns the animation on.
std::shared_ptr<Material> FogMaterial() {
    auto m = std::make_shared<Material>("FogBank", Color{0.2f, 0.4f, 0.6f, 1});
    m->SetFloat(F::kFogSpace, 1);
    m->SetColor(F::kFogColor, Color{0.9f, 0.9f, 1, 1});
    m->SetFloat(F::kFogMin, 10);
    m->SetFloat(F::kFogMax, 80);
    m->SetFloat(F::kFogFalloff, 2);
    m->SetFloat(F::kStandardFog, 1);
    m->SetFloat(F::kOverrideFogColor, 0.4f);  // under a half: off
    m->SetFloat(F::kAnimation, 0.6f);
    m->SetFloat(F::kWaveAmplitudeZ, 3);
    return m;
}

MeshRenderer* FogObject(TestWorld& w, bool active = true) {
    Entity* e = w.Create("Bank");
    e->SetActive(active);
    auto* r = e->AddComponent<MeshRenderer>();
    r->sharedMaterial = FogMaterial();
    // Added last, because the controller looks up the renderer and copies the material's values
    // while it is being added.
    e->AddComponent<ObjectFogController>();
    return r;
}

TEST(ObjectFogController, ObjectFogController_StartsFromItsMaterial) {
    TestWorld world;
    MeshRenderer* r = FogObject(world);
    // No frame has run yet, so these values were read during `AddComponent`, not in an update.
    auto* fog = r->GetComponent<ObjectFogController>();
    EXPECT_EQ(fog->renderer, r);
    EXPECT_EQ(fog->fogSimulationSpace, FogSpace::World);
    EXPECT_EQ(fog->mainColor, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(fog->fogMinimalHeight, 10);
    EXPECT_FLOAT_EQ(fog->fogMaximalHeight, 80);
    EXPECT_FLOAT_EQ(fog->fogFalloff, 2);
    EXPECT_FLOAT_EQ(fog->fogWaveAmplitudeZ, 3);
    EXPECT_TRUE(fog->combineWithStandardFog);
    EXPECT_FALSE(fog->overrideStandardFogColor);
    EXPECT_TRUE(fog->useFogAnimation);
    EXPECT_EQ(fog->emissionColor, Color::black()) << "the material's default emission";
}

// A change to a field reaches this renderer alone, through its block; hiding
// the object drops the block and it falls back to the material.
TEST(ObjectFogController, ObjectFogController_WritesItsFieldsToTheRendererEachFrameAndClearsOnDisable) {
    TestWorld world;
    MeshRenderer* r = FogObject(world);
    MeshRenderer* other = FogObject(world);
    auto* fog = r->GetComponent<ObjectFogController>();
    // This frame runs with the material's values, so the next one has to pick up the changed
    // fields.
    world.Frame();
    fog->fogMaximalHeight = 200;
    fog->overrideStandardFogColor = true;
    fog->fogSimulationSpace = FogSpace::Local;
    world.Frame();
    const int maxId = Material::PropertyToID(F::kFogMax);
    EXPECT_FLOAT_EQ(r->ResolveFloat(maxId), 200);
    // Going out, a bool becomes 1 or 0, and the space becomes 1 for World and 0 for Local.
    EXPECT_FLOAT_EQ(r->ResolveFloat(Material::PropertyToID(F::kOverrideFogColor)), 1);
    EXPECT_FLOAT_EQ(r->ResolveFloat(Material::PropertyToID(F::kFogSpace)), 0);
    EXPECT_FLOAT_EQ(other->ResolveFloat(maxId), 80);
    EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat(F::kFogMax), 80) << "the shared material is untouched";

    r->entity().SetActive(false);
    // Checked without a frame in between: the block is removed as part of the deactivation itself.
    EXPECT_FALSE(r->HasPropertyBlock());
    EXPECT_FLOAT_EQ(r->ResolveFloat(maxId), 80);
}

TEST(ObjectFogController, ObjectFogController_WithoutARendererDoesNothing) {
    TestWorld world;
    Entity* e = world.Create("Bare");
    auto* fog = e->AddComponent<ObjectFogController>();
    world.Frames(2);
    // Deactivation also has to cope with the missing renderer, since that is where the block would
    // be cleared.
    e->SetActive(false);
    EXPECT_EQ(fog->renderer, nullptr);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}

// The global controller drives the objects that hand themselves over and
// leaves the others to their own fields; without it every object drives itself.
TEST(GlobalFogController, GlobalFogController_DrivesOnlyObjectsThatHandThemselvesOver) {
    TestWorld world;
    auto* global = world.Create("Fog")->AddComponent<GlobalFogController>();
    global->useSceneFogColor = true;
    global->fogMaximalHeight = 40;
    RenderSettings::fogColor = Color{0.1f, 0.2f, 0.3f, 1};
    MeshRenderer* handed = FogObject(world);
    MeshRenderer* own = FogObject(world);
    // Set before the first frame, so the global controller already drives this object in the first
    // update that is checked.
    handed->GetComponent<ObjectFogController>()->overridedFromGlobalController = true;
    world.Frame();
    // Both objects register, including the one that drives itself; the flag decides only whose
    // values are written.
    EXPECT_EQ(global->registeredCount(), 2);
    const int maxId = Material::PropertyToID(F::kFogMax);
    EXPECT_FLOAT_EQ(handed->ResolveFloat(maxId), 40);
    EXPECT_EQ(handed->ResolveColor(Material::PropertyToID(F::kFogColor)), RenderSettings::fogColor);
    EXPECT_FLOAT_EQ(own->ResolveFloat(maxId), 80);

    global->fogMaximalHeight = 70;  // a change reaches them the next frame
    world.Frame();
    EXPECT_FLOAT_EQ(handed->ResolveFloat(maxId), 70);

    own->entity().SetActive(false);
    // Deactivating an object unregisters it at once, without waiting for a frame.
    EXPECT_EQ(global->registeredCount(), 1);
    Destroy(&global->entity());
    // Destruction is completed by this frame, so only afterwards is the controller reported as
    // gone.
    world.Frame();
    EXPECT_FALSE(GlobalFogController::Exists());
    // A fresh value of 90 differs from the 70 last written by the global controller and from the
    // material's 80, so the result can only come from the object's own field.
    handed->GetComponent<ObjectFogController>()->fogMaximalHeight = 90;
    world.Frame();
    EXPECT_FLOAT_EQ(handed->ResolveFloat(maxId), 90) << "with no global controller it drives itself again";
}

}  // namespace
}  // namespace sky
