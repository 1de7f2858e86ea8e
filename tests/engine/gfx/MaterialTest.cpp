/*
 * Checks where a shading value comes from when it is asked for by name or id. A Material keeps
 * tables of floats and colours, and its base and emission colours are entries in the same colour
 * table. A MeshRenderer looks in its own property block first and then in the shared material.
 * Asking a renderer for its own material swaps in a private copy, so edits through it do not reach
 * other users.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Entity.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MaterialPropertyBlock.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

TEST(Material_Properties, FloatsAndColoursByNameWithSafeMisses) {
    Material m("Fog", Color::red());
    EXPECT_FALSE(m.HasProperty("_FogMin"));
    // A missing float reads as zero and a missing colour as clear, so callers that must tell unset
    // from zero need HasProperty.
    EXPECT_EQ(m.GetFloat("_FogMin"), 0.0f);
    EXPECT_EQ(m.GetColor("_FogColor"), Color::clear());

    m.SetFloat("_FogMin", 12.5f);
    m.SetFloat("_FogMin", 14);  // a second set replaces, it does not add
    m.SetColor("_FogColor", Color::blue());
    m.SetFloat("_STANDARD_FOG", 1);
    EXPECT_TRUE(m.HasProperty("_FogMin"));
    EXPECT_TRUE(m.HasProperty("_FogColor"));
    EXPECT_EQ(m.GetFloat("_FogMin"), 14.0f);
    EXPECT_EQ(m.GetColor("_FogColor"), Color::blue());
    // The two are _FogMin, set twice but stored once, and _STANDARD_FOG; the colour is not counted
    // here.
    EXPECT_EQ(m.properties().floats().size(), 2u);
    // Floats and colours are separate tables: the colour name has no float.
    EXPECT_EQ(m.GetFloat("_FogColor"), 0.0f);
    // Names and ids address the same value.
    int id = Material::PropertyToID("_FogMin");
    EXPECT_EQ(id, Material::PropertyToID("_FogMin"));
    EXPECT_NE(id, Material::PropertyToID("_FogMax"));
    EXPECT_EQ(m.GetFloat(id), 14.0f);
    EXPECT_EQ(PropertyTable::NameOf(id), "_FogMin");
}

TEST(Material_Properties, BaseAndEmissionColoursAreTheirNamedProperties) {
    Material m("Hull", Color::green());
    EXPECT_EQ(m.GetColor("_Color"), Color::green());
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_EQ(m.emissionColor(), Color::black());
    m.SetColor("_Color", Color::yellow());
    EXPECT_EQ(m.color(), Color::yellow());
    m.SetEmissionColor(Color::red());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::red());

    // Copying a material copies its values, so blackening the copy leaves the original yellow.
    Material copy = m;
    copy.SetColor(Color::black());
    EXPECT_EQ(m.color(), Color::yellow());
}

TEST(MeshRenderer_PropertyBlock, OverridesTheMaterialForThisRendererOnly) {
    TestWorld world;
    auto shared = std::make_shared<Material>("Cloud", Color::white());
    shared->SetFloat("_FogMax", 80);
    shared->SetColor("_FogColor", Color::gray());
    auto* a = world.Create("a")->AddComponent<MeshRenderer>();
    auto* b = world.Create("b")->AddComponent<MeshRenderer>();
    a->sharedMaterial = b->sharedMaterial = shared;
    int fogMax = Material::PropertyToID("_FogMax"), fogColor = Material::PropertyToID("_FogColor");

    // Read the block, change it, hand it back: the per-frame round trip.
    MaterialPropertyBlock block;
    a->GetPropertyBlock(block);
    // A renderer with no block of its own hands back an empty one.
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat("_FogMax", 120);
    a->SetPropertyBlock(block);
    block.SetFloat("_FogMax", 999);  // the renderer holds its own copy
    EXPECT_TRUE(a->HasPropertyBlock());
    EXPECT_EQ(a->ResolveFloat(fogMax), 120.0f);
    EXPECT_EQ(a->ResolveColor(fogColor), Color::gray());  // not in the block: the material's
    // The other renderer shares the material but not the block, so it still reads 80.
    EXPECT_EQ(b->ResolveFloat(fogMax), 80.0f);
    EXPECT_EQ(shared->GetFloat("_FogMax"), 80.0f);

    MaterialPropertyBlock back;
    a->GetPropertyBlock(back);
    EXPECT_EQ(back.GetFloat("_FogMax"), 120.0f);
    back.Clear();
    // Handing back an empty block removes the override, and the lookup returns to the material's
    // 80.
    a->SetPropertyBlock(back);
    EXPECT_FALSE(a->HasPropertyBlock());
    EXPECT_EQ(a->ResolveFloat(fogMax), 80.0f);
}

TEST(MeshRenderer_Material, OwnCopyOnFirstUseLeavesTheSharedOneAlone) {
    TestWorld world;
    auto shared = std::make_shared<Material>("Ring", Color::yellow());
    auto* r = world.Create("ring")->AddComponent<MeshRenderer>();
    r->sharedMaterial = shared;
    // The first call replaces the renderer's sharedMaterial with a copy and returns that, so the
    // red goes to the copy and the original stays yellow.
    r->material().SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::yellow());
    EXPECT_EQ(r->sharedMaterial->color(), Color::red());
    EXPECT_EQ(&r->material(), r->sharedMaterial.get());  // the same copy from then on

    // A new shared material later gets its own copy as well.
    auto other = std::make_shared<Material>("Other", Color::blue());
    r->sharedMaterial = other;
    // Ownership of a copy belongs to the material it was made from: after a reassignment, a copy
    // is made anew rather than the new shared one being edited.
    r->material().SetColor(Color::green());
    EXPECT_EQ(other->color(), Color::blue());

    auto* none = world.Create("bare")->AddComponent<MeshRenderer>();
    // With no material assigned the call still returns a usable one, white by default.
    EXPECT_EQ(none->material().color(), Color::white());
}
