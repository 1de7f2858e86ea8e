/*
 * Spawns each plane of the shipped content on a flat floor and checks it in two ways: that its
 * entity tree carries the expected parts, tags and references, and that it settles level on its
 * wheels. Each plane gets a world of its own, so a crash or a leftover part cannot affect the next
 * one. Both tests walk the same list of configurations and put the plane's name in the trace,
 * which tells a failing plane from the others.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/ui/Slider.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/EngineSound.hpp"
#include "game/aircraft/RotatePropeller.hpp"
#include "game/aircraft/Sink.hpp"
#include "game/aircraft/WheelGrounded.hpp"
#include "scenes/planes/PlaneBuilder.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky {
namespace {

// A plane on a flat floor, spawned the way a scene spawns one.
struct Parked {
    // The three pointers below refer into this world's scene, so they are good only as long as
    // this object lives.
    TestWorld world;
    Entity* plane = nullptr;
    AirplaneControl* ac = nullptr;
    Entity* slider = nullptr;

    explicit Parked(const PlaneConfig& config) {
        world.store();
        world.LoadScenes({{"Apron", [&](Scene&) {
                               Entity* floor = Entity::Create("Floor");
                               floor->tag = "Floor";
                               auto* box = floor->AddComponent<BoxCollider>();
                               box->size = {2000, 10, 2000};
                               // The box is 10 high and centred at -5, so its top lies at y = 0
                               // and heights measured on the plane are heights above the floor.
                               box->center = {0, -5, 0};
                               slider = Entity::Create("Throttle");
                               // Only the throttle is filled in. The other controls keep their
                               // defaults, so spawning has to work with a partly wired hud.
                               PlaneHud hud;
                               hud.throttle = slider->AddComponent<Slider>();
                               // A heading of 30 degrees instead of 0 lets the rest test tell a
                               // heading that was kept from one that was lost.
                               plane = PlaneBuilder::Spawn(config, hud, {0, 0, 0}, 30);
                           }}});
        // Read straight after the load, which must therefore have run the builder above and set
        // plane.
        ac = plane->GetComponent<AirplaneControl>();
    }
};

TEST(PlaneBuilder, EveryPlane_HasTheFlightModelTheTagsAndTheParts) {
    auto planes = ShippedContent()->planes;
    ASSERT_TRUE(planes);
    for (const PlaneConfig& p : *planes) {
        Parked parked(p);
        Entity& root = *parked.plane;
        SCOPED_TRACE(p.name);
        EXPECT_EQ(root.name, p.name);
        EXPECT_EQ(root.tag, "Player");
        EXPECT_EQ(root.parent(), nullptr) << "airports look for the plane on the collider's root";
        auto* rb = root.GetComponent<Rigidbody>();
        // Asserted before use, since the checks below go through both pointers.
        ASSERT_TRUE(rb && parked.ac);
        EXPECT_FLOAT_EQ(rb->mass, p.mass);
        EXPECT_EQ(parked.ac->rigBody, rb);
        EXPECT_FLOAT_EQ(parked.ac->maxSpeed, p.maxSpeed);
        EXPECT_FLOAT_EQ(parked.ac->minDrag, p.minDrag);
        EXPECT_EQ(parked.ac->highSpeedCol, p.highSpeedCol);
        EXPECT_EQ(parked.ac->retractableGear, p.retractableGear) << "the gear button follows the plane's own gear";
        EXPECT_EQ(parked.ac->slider, parked.slider->GetComponent<Slider>());
        ASSERT_TRUE(parked.ac->sink);
        // The sink component must be there from the start but switched off, and the blast object
        // likewise present but inactive.
        EXPECT_FALSE(parked.ac->sink->enabled());
        ASSERT_TRUE(parked.ac->blastObj);
        EXPECT_FALSE(parked.ac->blastObj->activeSelf());
        EXPECT_TRUE(parked.ac->smoke.build && parked.ac->surfaceSplash.build && parked.ac->waterSplash.build);
        ASSERT_TRUE(parked.ac->body);
        EXPECT_EQ(parked.ac->body->entity().name, "Body");
        auto* sound = root.GetComponent<EngineSound>();
        ASSERT_TRUE(sound && sound->idleEngineSound && sound->runningSound && sound->flyingSound);
        EXPECT_TRUE(sound->flyingSound->loop);

        int body = 0, player = 0;
        for (Collider* c : root.GetComponentsInChildren<Collider>()) {
            // Triggers and wheels are left out, so the two counts cover only the solid parts of
            // the airframe.
            if (c->isTrigger || c->kind() == Collider::Kind::Wheel) continue;
            // Each comparison adds 1 or 0, so one pass counts both tags.
            body += c->entity().tag == "Body";
            player += c->entity().tag == "Player";
        }
        EXPECT_EQ(body, 1) << "rings count the one body collider";
        EXPECT_GE(player, 2);
        // One front wheel plus the rear ones: a plane with six rear wheels must have seven wheel
        // colliders.
        EXPECT_EQ(static_cast<int>(root.GetComponentsInChildren<WheelCollider>().size()), 1 + p.rearWheels);
        // The first two rear wheels are required on every plane, while the sixth is set only where
        // the configuration asks for six.
        EXPECT_TRUE(parked.ac->frontWheel && parked.ac->rearWheel1 && parked.ac->rearWheel2);
        EXPECT_EQ(parked.ac->rearWheel6 != nullptr, p.rearWheels == 6);
        EXPECT_TRUE(parked.ac->smokePos1 && parked.ac->smokePos2);
        EXPECT_TRUE(root.GetComponentInChildren<WheelGrounded>());
        bool props = !root.GetComponentsInChildren<RotatePropeller>().empty();
        EXPECT_EQ(props, p.propeller()) << "a propeller, or intakes";
        ASSERT_TRUE(parked.ac->landingGearAnim);
        // The constructor steps no frames itself, so two are run here before the animator's flag
        // is read.
        parked.world.Frames(2);
        EXPECT_TRUE(parked.ac->landingGearAnim->GetBool("Open")) << "planes start with the gear down";
    }
}

TEST(PlaneBuilder, EveryPlane_RestsLevelOnItsWheelsWithoutTouchingTheGround) {
    auto planes = ShippedContent()->planes;
    ASSERT_TRUE(planes);
    for (const PlaneConfig& p : *planes) {
        Parked parked(p);
        SCOPED_TRACE(p.name);
        // The plane needs time to drop onto its springs and stop rocking. Checked too early, it
        // might still be moving or have a wheel in the air.
        parked.world.FixedSteps(150);
        EXPECT_FALSE(parked.ac->once) << "a solid collider touched the floor";
        EXPECT_FALSE(parked.ac->isCrashed);
        for (WheelCollider* w : parked.plane->GetComponentsInChildren<WheelCollider>())
            EXPECT_TRUE(w->isGrounded()) << w->entity().name;
        // Angles may be reported just below 360, so pitch and roll go through DeltaAngle: 359.5
        // counts as -0.5 and passes. The heading can be compared directly, because 30 is far from
        // the wrap.
        Vector3 e = parked.plane->transform().eulerAngles();
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, e.x)), 1.0f) << "pitch";
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, e.z)), 1.0f) << "roll";
        EXPECT_NEAR(e.y, 30, 0.5f) << "heading as spawned";
        // The floor's top is at 0, so the plane's y is its height above the ground and can be held
        // against the builder's own figure.
        EXPECT_NEAR(parked.plane->transform().position().y, PlaneBuilder::RideHeight(p), 0.35f);
    }
}

}  // namespace
}  // namespace sky
