/*
 * Drives a four-wheeled test vehicle through AirplaneController and checks steering, throttle,
 * braking and centre of mass. Each test makes a TestWorld first and then a Cart, because the
 * Cart's entities are created into that world. Input goes in as axis drives, a frame or a stretch
 * of game time runs, and the results are read back from the wheel colliders or the Rigidbody. The
 * brake curve is the exception: it is called directly with a speed and needs no frame.
 */
#include "game/aircraft/AirplaneController.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// A 300 kg box on four wheels over a wide floor, the controller wired to them.
struct Cart {
    Entity* body = Entity::Create("Cart");
    AirplaneController* c = nullptr;
    WheelCollider* fl = nullptr;
    WheelCollider* fr = nullptr;
    WheelCollider* rl = nullptr;
    WheelCollider* rr = nullptr;

    // Passing false leaves out both the Rigidbody and the body's box, while the wheels and the
    // controller are still built and wired. The floor is 10 thick and centred at y = -5, so its
    // top lies at y = 0.
    explicit Cart(bool withBody = true) {
        Entity* floor = Entity::Create("Floor");
        floor->transform().SetPosition({0, -5, 0});
        floor->AddComponent<BoxCollider>()->size = {4000, 10, 4000};
        body->transform().SetPosition({0, 0.9f, 0});
        if (withBody) {
            body->AddComponent<Rigidbody>()->mass = 300;
            body->AddComponent<BoxCollider>()->size = {1.6f, 0.6f, 3};
        }
        // Wheels are children of the body, so the positions are local to it. With the body at 0.9
        // and a wheel at -0.2, the wheel centre starts at height 0.7, twice the 0.35 radius above
        // the floor.
        auto wheel = [&](const char* name, Vector3 at) {
            Entity* w = Entity::Create(name, body);
            w->transform().SetLocalPosition(at);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.35f;
            wc->spring = 20000;
            wc->damper = 2000;
            return wc;
        };
        fl = wheel("FL", {-0.8f, -0.2f, 1.2f});
        fr = wheel("FR", {0.8f, -0.2f, 1.2f});
        rl = wheel("RL", {-0.8f, -0.2f, -1.2f});
        rr = wheel("RR", {0.8f, -0.2f, -1.2f});
        // The wheel fields are filled after the component is added, so a Cart is ready only once
        // its constructor returns. Run no frame before that.
        c = body->AddComponent<AirplaneController>();
        c->frontLeftWheel = fl;
        c->frontRightWheel = fr;
        c->rearLeftWheel = rl;
        c->rearRightWheel = rr;
    }
};

// Steering scales with the horizontal axis up to 30 degrees and goes to the front wheels only;
// torque scales with the vertical axis up to 1000 and goes to the rear wheels only. Half right
// therefore gives 0.5 × 30 = 15. The zero checks on the other pair catch a mix-up of axles.
TEST(AirplaneController, AirplaneController_MapsTheAxesOntoTheWheels) {
    struct Case {
        float horizontal, vertical;
        float steer, motor;
    } cases[] = {
        {0, 0, 0, 0},          // no input: coasts
        {-1, 0, -30, 0},       // full left
        {0.5f, 1, 15, 1000},   // half right, full ahead
        {0, -1, 0, -1000},     // backwards
    };
    // A new world and cart for every case keep speed and wheel state from one case out of the
    // next.
    for (const Case& k : cases) {
        TestWorld world;
        Cart cart;
        Input::SetAxisDrive("Horizontal", k.horizontal);
        Input::SetAxisDrive("Vertical", k.vertical);
        world.Frame();
        for (WheelCollider* w : {cart.fl, cart.fr}) {
            EXPECT_FLOAT_EQ(w->steerAngle, k.steer) << k.horizontal;
            EXPECT_FLOAT_EQ(w->motorTorque, 0);
        }
        for (WheelCollider* w : {cart.rl, cart.rr}) {
            EXPECT_FLOAT_EQ(w->motorTorque, k.motor) << k.vertical;
            EXPECT_FLOAT_EQ(w->steerAngle, 0);
            EXPECT_FLOAT_EQ(w->brakeTorque, 0) << "standing still is under the limit";
        }
    }
}

TEST(AirplaneController, AirplaneController_BrakesOnlyAboveTheLimitAndNoHarderThanItsMaximum) {
    TestWorld world;
    Cart cart;
    struct Case {
        float speed, brake;
    } cases[] = {{0, 0}, {20, 0}, {20.5f, 50}, {25, 500}, {1000, 3000}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(cart.c->BrakeTorqueAt(k.speed), k.brake) << k.speed;
}

// Full throttle on the flat for a long run: the brakes hold it near the
// limit, and letting go again releases them.
TEST(AirplaneController, AirplaneController_FullThrottleSettlesNearMaxSpeed) {
    TestWorld world;
    Cart cart;
    auto* body = cart.body->GetComponent<Rigidbody>();
    Input::SetAxisDrive("Vertical", 1);
    world.GameSeconds(1);
    // Taken after one second as a baseline, so the later comparison proves the cart kept
    // accelerating and did not just start with some speed.
    const float early = body->velocity().magnitude();
    world.GameSeconds(40);
    const float speed = body->velocity().magnitude();
    EXPECT_GT(speed, early) << "the rear wheels drive it";
    EXPECT_GT(speed, cart.c->maxSpeed * 0.8f);
    // The band is lopsided on purpose: braking starts only above maxSpeed, so the cart may run
    // slightly over it under full throttle.
    EXPECT_LT(speed, cart.c->maxSpeed + 5);
    Input::SetAxisDrive("Vertical", 0);
    world.GameSeconds(30);
    EXPECT_LE(body->velocity().magnitude(), cart.c->maxSpeed);
    // Exactly zero is expected, not merely small, since the speed is now at or below the limit.
    EXPECT_FLOAT_EQ(cart.rl->brakeTorque, 0);
    EXPECT_FLOAT_EQ(cart.rr->brakeTorque, 0);
}

// The marker's world position lands in the body's own axes: a vehicle far
// from the origin and turned about y still gets the point under the marker.
TEST(AirplaneController, AirplaneController_PutsTheCentreOfMassUnderItsMarker) {
    TestWorld world;
    Cart cart;
    // A world position used without conversion would put the centre of mass hundreds of units
    // away, and the quarter turn would expose a conversion that only subtracts the position.
    cart.body->transform().SetPositionAndRotation({500, 0.9f, -300}, Quaternion::Euler(0, 90, 0));
    Entity* marker = Entity::Create("COM", cart.body);
    marker->transform().SetLocalPosition({0, -0.3f, 0.4f});
    cart.c->COM = &marker->transform();
    world.Frame();
    Vector3 com = cart.body->GetComponent<Rigidbody>()->centerOfMass();
    EXPECT_NEAR(com.x, 0, 1e-3f);
    EXPECT_NEAR(com.y, -0.3f, 1e-3f);
    EXPECT_NEAR(com.z, 0.4f, 1e-3f);
}

TEST(AirplaneController, AirplaneController_WithoutARigidbodyLogsItAndStillSteers) {
    TestWorld world;
    Cart cart(false);
    Entity* marker = Entity::Create("COM", cart.body);
    // The marker is set even though there is no body to receive it, so the missing Rigidbody is
    // met with a centre of mass waiting to be applied.
    cart.c->COM = &marker->transform();
    Input::SetAxisDrive("Horizontal", 1);
    world.Frame();
    EXPECT_TRUE(world.log().Contains("Rigidbody not found"));
    EXPECT_FLOAT_EQ(cart.fl->steerAngle, 30);
    EXPECT_FLOAT_EQ(cart.rl->brakeTorque, 0);
}

}  // namespace
}  // namespace sky
