/*
 * Checks where the plane's shadow is put, how dark it is and when its renderer is switched off.
 * The tests build a fresh world and rig, change the plane or the target, run a frame so that the
 * shadow updates, then read its transform, its renderer and the alpha that resolves there.
 * Expected heights and opacities come from the component's own lift, opacity and maxHeight, not
 * from fixed numbers.
 */
#include "game/presentation/PlaneShadow.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// A plane with a body collider of its own over a 2 km ground square whose
// top is at height 20; past the square only the sea (at 12) is below.
struct ShadowRig {
    Entity* plane = nullptr;
    PlaneShadow* shadow = nullptr;
    MeshRenderer* look = nullptr;
    explicit ShadowRig(TestWorld& w) {
        Entity* ground = w.Create("Ground");
        ground->transform().SetPosition({0, 15, 0});
        // Centred on y = 15 and 10 high, the box has its top at 15 + 5 = 20. It reaches 1000 from
        // the origin along x and z, so a plane at x = 5000 is well past its edge.
        ground->AddComponent<BoxCollider>()->size = {2000, 10, 2000};
        plane = w.Create("Plane");
        auto* body = plane->AddComponent<Rigidbody>();
        body->isKinematic = true;
        // This collider lies between the plane's centre and the ground, so a shadow that settled
        // on it would miss the expected height.
        plane->AddComponent<BoxCollider>()->size = {10, 3, 8};
        Entity* e = w.Create("Shadow");
        look = e->AddComponent<MeshRenderer>();
        look->sharedMaterial = std::make_shared<Material>("Shadow");
        shadow = e->AddComponent<PlaneShadow>();
        shadow->target = &plane->transform();
        shadow->seaLevel = 12;
    }
    float Alpha() const { return look->ResolveColor(Material::PropertyToID("_Color")).a; }
};

TEST(PlaneShadow, PlaneShadow_LiesOnWhatIsBelowAndFadesWithHeight) {
    struct Case {
        Vector3 plane;
        float surface;  // where the shadow lies
    } cases[] = {
        {{0, 22, 0}, 20},       // rolling on the ground
        {{300, 150, -200}, 20}, // over the ground, higher up
        {{5000, 60, 0}, 12},    // over the sea
    };
    for (const Case& k : cases) {
        TestWorld world;
        ShadowRig r(world);
        r.plane->transform().SetPositionAndRotation(k.plane, Quaternion::Euler(0, 70, 0));
        world.Frame();
        const Vector3 at = r.shadow->transform().position();
        EXPECT_NEAR(at.x, k.plane.x, 0.01f);
        EXPECT_NEAR(at.z, k.plane.z, 0.01f);
        EXPECT_NEAR(at.y, k.surface + r.shadow->lift, 0.05f) << "not on the plane's own collider";
        EXPECT_TRUE(r.look->enabled());
        // Opacity goes by the height above the surface, not above zero: 150 - 20 = 130 over the
        // ground, 60 - 12 = 48 over the sea.
        EXPECT_NEAR(r.Alpha(), r.shadow->OpacityAt(k.plane.y - k.surface), 1e-4f);
        const Vector3 f = r.shadow->transform().forward();
        // atan2(x, z) is 0 along +z, and the factor turns radians into degrees, so the 70 given to
        // Euler comes back.
        EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, 70, 0.5f) << "turned with the plane's heading";
    }
}

TEST(PlaneShadow, PlaneShadow_DarkestLowAndGoneAboveItsHeight) {
    TestWorld world;
    ShadowRig r(world);
    EXPECT_FLOAT_EQ(r.shadow->OpacityAt(0), r.shadow->opacity);
    EXPECT_GT(r.shadow->OpacityAt(10), r.shadow->OpacityAt(100));
    EXPECT_FLOAT_EQ(r.shadow->OpacityAt(r.shadow->maxHeight), 0);
    // Ten units above the height where the opacity reaches zero, measured from the ground's top at
    // 20.
    r.plane->transform().SetPosition({0, 20 + r.shadow->maxHeight + 10, 0});
    world.Frame();
    EXPECT_FALSE(r.look->enabled());
    r.plane->transform().SetPosition({0, 40, 0});  // back down: shown again
    world.Frame();
    EXPECT_TRUE(r.look->enabled());
}

TEST(PlaneShadow, PlaneShadow_HiddenWithNoPlane) {
    TestWorld world;
    ShadowRig r(world);
    r.shadow->target = {};
    world.Frame();
    EXPECT_FALSE(r.look->enabled());
}

}  // namespace
}  // namespace sky
