#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/WheelCollider.hpp"
#include "tests/engine/physics/PhysicsTestKit.hpp"

using namespace sky;
using namespace sky::test;

namespace {

// A one-tonne body on four wheels, like a small plane on its gear, resting on
// a flat floor with its hull well clear of it.
struct Taxi {
    explicit Taxi(TestWorld& w, Vector3 at = {0, 1.1f, 0}) {
        root = w.Create("Plane");
        root->tag = "Player";
        root->transform().SetPosition(at);
        AddBox(root, {2, 0.6f, 4});
        body = AddBody(root, 1000);
        body->angularDrag = 0.05f;
        log = root->AddComponent<ContactLog>();
        const Vector3 mounts[4] = {{-1.2f, -0.5f, 1.4f}, {1.2f, -0.5f, 1.4f}, {-1.2f, -0.5f, -1.4f}, {1.2f, -0.5f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            Entity* e = w.Create(i < 2 ? "FrontWheel" : "RearWheel", root);
            e->transform().SetLocalPosition(mounts[i]);
            auto* wc = e->AddComponent<WheelCollider>();
            wc->radius = 0.35f;
            wc->suspensionDistance = 0.3f;
            wc->spring = 60000;
            wc->damper = 6000;
            wheels[i] = wc;
        }
    }
    void Motor(float torque) {
        wheels[2]->motorTorque = wheels[3]->motorTorque = torque;
    }
    void Brake(float torque) {
        for (WheelCollider* wc : wheels) wc->brakeTorque = torque;
    }
    void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
    Entity* root;
    Rigidbody* body;
    ContactLog* log;
    WheelCollider* wheels[4];
};

}  // namespace

// Settles on its suspension, rolls forward under motor torque, stops and stays
// stopped under brake torque, and never raises a collision on the way.
TEST(WheelCollider, RollsUnderMotorTorqueAndStopsUnderBrakeTorque) {
    TestWorld w;
    Floor(w, 200);
    Taxi taxi(w);
    w.FixedSteps(100);
    for (WheelCollider* wc : taxi.wheels) {
        EXPECT_TRUE(wc->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(wc->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 60);
        EXPECT_TRUE(hit.collider && hit.collider->CompareTag("Floor"));
        Vector3 pos;
        Quaternion rot;
        wc->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 0.01f);
    }
    EXPECT_LT(taxi.body->velocity().magnitude(), 0.01f);
    float restHeight = taxi.root->transform().position().y;
    EXPECT_GT(restHeight, 0.3f + 0.3f);  // hull bottom above the floor

    taxi.Motor(600);
    w.FixedSteps(150);
    float speed = taxi.body->velocity().z;
    EXPECT_GT(speed, 7);
    EXPECT_NEAR(taxi.body->velocity().x, 0, 0.01f);
    EXPECT_NEAR(taxi.wheels[2]->rpm(), speed / 0.35f * 60 / (2 * Mathf::PI), 15);
    EXPECT_GT(taxi.wheels[0]->rpm(), 0);

    taxi.Motor(0);
    taxi.Brake(3000);
    w.FixedSteps(100);
    EXPECT_LT(taxi.body->velocity().magnitude(), 0.02f);
    float stoppedAt = taxi.root->transform().position().z;
    w.FixedSteps(100);
    EXPECT_NEAR(taxi.root->transform().position().z, stoppedAt, 0.01f);
    EXPECT_NEAR(taxi.root->transform().position().y, restHeight, 0.05f);
    EXPECT_EQ(taxi.log->collisionEnters, 0);
}

TEST(WheelCollider, SteeringRightTurnsTheBodyRight) {
    TestWorld w;
    Floor(w, 200);
    Taxi taxi(w);
    w.FixedSteps(50);
    taxi.Motor(400);
    taxi.Steer(20);
    w.FixedSteps(200);
    EXPECT_GT(taxi.body->velocity().x, 1);
    float yaw = Mathf::DeltaAngle(0, taxi.root->transform().eulerAngles().y);
    EXPECT_GT(yaw, 20);
    EXPECT_EQ(taxi.log->collisionEnters, 0);
}

// A wheel has no shape: rays go through it, a trigger around it hears nothing,
// and off the ground it spins freely under its motor.
TEST(WheelCollider, IsInvisibleToRaysAndTriggersAndSpinsInTheAir) {
    TestWorld w;
    Floor(w, 200);
    Taxi taxi(w);
    Entity* zone = w.Create("Zone");
    zone->transform().SetPosition({1.2f, 0.3f, 1.4f});
    AddBox(zone, {0.5f, 0.5f, 0.5f}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    w.FixedSteps(50);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.2f, 5, 1.4f}, Vector3::down(), 10, hit, true));
    EXPECT_TRUE(hit.collider->CompareTag("Floor") || hit.collider->entity().name == "Zone");
    ASSERT_TRUE(Physics::Raycast({1.2f, 5, 1.4f}, Vector3::down(), 10, hit));
    EXPECT_TRUE(hit.collider->CompareTag("Floor"));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(taxi.log->events.empty());

    taxi.root->transform().SetPosition({0, 30, 0});
    taxi.body->useGravity = false;
    taxi.body->SetVelocity({});
    taxi.Motor(50);
    w.FixedSteps(10);
    EXPECT_FALSE(taxi.wheels[2]->isGrounded());
    // 50 torque on 0.5 × 20 × 0.35² for 0.2 s: 8.16 rad/s.
    EXPECT_NEAR(taxi.wheels[2]->rpm(), 50 / (0.5f * 20 * 0.35f * 0.35f) * 0.2f * 60 / (2 * Mathf::PI), 1);
    EXPECT_NEAR(taxi.wheels[0]->rpm(), 0, 0.1f);
    Vector3 pos;
    Quaternion rot;
    taxi.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 30 - 0.5f - 0.3f, 0.01f);  // hanging at full travel
}

// Left alone on a runway that falls away a little, with no brake on, a body on
// wheels must not creep: once it stands still and settled it parks, stays
// exactly where it is with its wheels carrying its weight, and wakes to roll
// again for a motor or a push.
TEST(WheelCollider, LeftAloneItParksAndWakesForAMotorOrAPush) {
    TestWorld w;
    Entity* runway = Floor(w, 200);
    runway->transform().SetRotation(Quaternion::Euler(0.3f, 0, 0));  // falls away ahead
    Taxi taxi(w);
    // A stop zone around it: standing in it still counts while it is parked.
    Entity* zone = w.Create("StopZone");
    AddBox(zone, {40, 10, 40}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    w.FixedSteps(250);
    const Vector3 parkedAt = taxi.root->transform().position();
    const int staysBefore = zoneLog->triggerStays;
    const Quaternion parkedAs = taxi.root->transform().rotation();
    w.FixedSteps(500);
    EXPECT_TRUE(taxi.body->IsSleeping());
    EXPECT_EQ(taxi.root->transform().position(), parkedAt) << "it crept";
    EXPECT_EQ(taxi.root->transform().rotation(), parkedAs);
    EXPECT_EQ(taxi.body->velocity(), Vector3::zero());
    EXPECT_EQ(zoneLog->triggerStays - staysBefore, 500);
    EXPECT_EQ(zoneLog->triggerExits, 0);
    for (WheelCollider* wc : taxi.wheels) {
        WheelHit hit;
        ASSERT_TRUE(wc->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 60);
        EXPECT_EQ(wc->rpm(), 0);
    }

    taxi.Motor(600);
    w.FixedSteps(100);
    EXPECT_FALSE(taxi.body->IsSleeping());
    EXPECT_GT(taxi.body->velocity().z, 3);

    taxi.Motor(0);
    taxi.Brake(3000);
    w.FixedSteps(250);
    ASSERT_TRUE(taxi.body->IsSleeping());
    taxi.Brake(0);
    taxi.body->AddForce({0, 0, 20000});
    w.FixedSteps(1);
    EXPECT_FALSE(taxi.body->IsSleeping());
    EXPECT_GT(taxi.body->velocity().z, 0.3f);

    // Kept from parking (an engine running), it stays awake however still.
    taxi.Brake(3000);
    taxi.body->mayPark = false;
    w.FixedSteps(250);
    EXPECT_FALSE(taxi.body->IsSleeping());
    taxi.body->mayPark = true;
    w.FixedSteps(100);
    EXPECT_TRUE(taxi.body->IsSleeping());
    EXPECT_EQ(taxi.log->collisionEnters, 0);
}
