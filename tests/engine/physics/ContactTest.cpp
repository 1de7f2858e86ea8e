#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsTestKit.hpp"

using namespace sky;
using namespace sky::test;
using ::testing::ElementsAre;

namespace {

constexpr float kDt = 0.02f;

// A plane-like body gliding along +x at 5 units/s, gravity off, through a
// 2-unit trigger zone centred at x = 0; the body's own box is 1 unit long, on
// a child entity so contacts must reach the body's entity as well.
struct Flyby {
    explicit Flyby(TestWorld& w) {
        zone = w.Create("Zone");
        zoneCollider = AddBox(zone, {2, 2, 2}, true);
        zoneLog = zone->AddComponent<ContactLog>();

        plane = w.Create("Plane");
        plane->tag = "Player";
        plane->transform().SetPosition({-3, 0, 0});
        body = AddBody(plane, 1, false);
        planeLog = plane->AddComponent<ContactLog>();
        hull = w.Create("Hull", plane);
        hull->tag = "Body";
        hullCollider = AddBox(hull, {1, 1, 1});
        hullLog = hull->AddComponent<ContactLog>();
        body->SetVelocity({5, 0, 0});
    }
    Entity* zone;
    BoxCollider* zoneCollider;
    ContactLog* zoneLog;
    Entity* plane;
    Rigidbody* body;
    ContactLog* planeLog;
    Entity* hull;
    BoxCollider* hullCollider;
    ContactLog* hullLog;
};

// Makes its entity's zone switch something off from inside a stay hook, the
// way a task zone ends its task.
class EndOnStay : public Component {
public:
    int afterStays = 3;
    std::function<void()> action;
    void OnTriggerStay(Collider&) override {
        if (--afterStays == 0 && action) action();
    }
};

}  // namespace

// The hull overlaps the zone while its centre is within 1.5 of x = 0: three
// units of travel at 5 units/s, 0.6 s, 30 steps. The first is the enter, the
// rest are stays, and the stay time adds up to what the hooks saw.
TEST(Trigger, EnterStayExitCountsAndStayTime) {
    TestWorld w;
    Flyby f(w);
    w.FixedSteps(120);
    for (ContactLog* log : {f.zoneLog, f.planeLog, f.hullLog}) {
        EXPECT_EQ(log->triggerEnters, 1);
        EXPECT_EQ(log->triggerExits, 1);
        EXPECT_NEAR(log->triggerStays, 29, 1);
        EXPECT_NEAR(log->stayTime, log->triggerStays * kDt, 1e-5f);
        EXPECT_EQ(log->hookDeltaTime, kDt);
        EXPECT_EQ(log->collisionEnters, 0);
    }
    EXPECT_EQ(f.zoneLog->events.front(), "TriggerEnter:Hull");
    EXPECT_EQ(f.planeLog->events.front(), "TriggerEnter:Zone");
    EXPECT_EQ(f.planeLog->events.back(), "TriggerExit:Zone");
    EXPECT_EQ(WorldOf(w).contactPairCount(), 0);
}

// Three passes of 4 s each add up, as a zone that counts time inside it needs.
TEST(Trigger, StayTimeAddsUpOverSeveralVisits) {
    TestWorld w;
    Flyby f(w);
    f.zoneCollider->size = {20.0f - 1, 2, 2};  // 20 units of overlap: 4 s at 5 units/s
    f.plane->transform().SetPosition({-12, 0, 0});
    for (int visit = 0; visit < 3; ++visit) {
        w.FixedSteps(250);
        f.plane->transform().SetPosition({-12, 0, 0});
    }
    EXPECT_EQ(f.zoneLog->triggerEnters, 3);
    EXPECT_EQ(f.zoneLog->triggerExits, 3);
    EXPECT_NEAR(f.zoneLog->stayTime, 3 * 4.0f, 3 * 2 * kDt);
}

// However a contact ends early, the side still there hears one exit and no
// more stays; a deactivated or destroyed side hears nothing.
TEST(Trigger, DisablingDeactivatingOrDestroyingEndsContactsWithAnExit) {
    enum class How { DisableZoneCollider, DeactivateZone, DestroyZoneCollider, DestroyZone, DisableHull, DeactivatePlane };
    struct Case {
        const char* name;
        How how;
        bool zoneHears;
        bool planeHears;
    };
    const Case cases[] = {
        {"disable the zone's collider", How::DisableZoneCollider, true, true},
        {"deactivate the zone", How::DeactivateZone, false, true},
        {"destroy the zone's collider", How::DestroyZoneCollider, true, true},
        {"destroy the zone", How::DestroyZone, false, true},
        {"disable the hull", How::DisableHull, true, true},
        {"deactivate the plane", How::DeactivatePlane, true, false},
    };
    for (const Case& c : cases) {
        TestWorld w;
        Flyby f(w);
        f.plane->transform().SetPosition({-1, 0, 0});
        f.body->SetVelocity({1, 0, 0});  // inside for 2.5 s
        w.FixedSteps(30);
        ASSERT_EQ(f.zoneLog->triggerEnters, 1) << c.name;
        switch (c.how) {
            case How::DisableZoneCollider: f.zoneCollider->SetEnabled(false); break;
            case How::DeactivateZone: f.zone->SetActive(false); break;
            case How::DestroyZoneCollider: Destroy(f.zoneCollider); break;
            case How::DestroyZone: Destroy(f.zone); break;
            case How::DisableHull: f.hullCollider->SetEnabled(false); break;
            case How::DeactivatePlane: f.plane->SetActive(false); break;
        }
        Handle<ContactLog> zoneLog(f.zoneLog);  // gone with a destroyed zone
        int zoneStays = f.zoneLog->triggerStays;
        w.Frame(0);  // a frame without a step: deferred destroys happen at its end
        int planeStays = f.planeLog->triggerStays;
        w.FixedSteps(20);
        if (zoneLog) {
            EXPECT_EQ(zoneLog->triggerExits, c.zoneHears ? 1 : 0) << c.name;
            EXPECT_EQ(zoneLog->triggerStays, zoneStays) << c.name;
        } else {
            EXPECT_FALSE(c.zoneHears) << c.name;
        }
        EXPECT_EQ(f.planeLog->triggerExits, c.planeHears ? 1 : 0) << c.name;
        EXPECT_EQ(f.hullLog->triggerExits, c.planeHears ? 1 : 0) << c.name;
        EXPECT_EQ(f.planeLog->triggerStays, planeStays) << c.name;
        EXPECT_EQ(WorldOf(w).contactPairCount(), 0) << c.name;
    }
}

// A zone that deactivates itself from its own stay hook: the plane hears the
// exit within the same step's dispatch and no stay after it.
TEST(Trigger, ContactEndedFromInsideAHookExitsAtOnce) {
    TestWorld w;
    Flyby f(w);
    f.plane->transform().SetPosition({-1, 0, 0});
    f.body->SetVelocity({1, 0, 0});
    Entity* task = w.Create("Task");
    f.zone->SetParent(task);
    auto* ender = f.zone->AddComponent<EndOnStay>();
    ender->action = [task] { task->SetActive(false); };
    w.FixedSteps(80);
    EXPECT_THAT(f.planeLog->events, ElementsAre("TriggerEnter:Zone", "TriggerStay:Zone", "TriggerStay:Zone",
                                                "TriggerStay:Zone", "TriggerExit:Zone"));
    EXPECT_EQ(f.zoneLog->triggerExits, 0);
}

TEST(Trigger, NeedsARigidbodyOnOneSide) {
    TestWorld w;
    Entity* a = w.Create("A");
    AddBox(a, {2, 2, 2}, true);
    auto* logA = a->AddComponent<ContactLog>();
    Entity* b = w.Create("B");
    b->transform().SetPosition({0.9f, 0, 0});
    AddBox(b, {1, 1, 1}, true);
    Entity* c = w.Create("C");
    c->transform().SetPosition({-0.9f, 0, 0});
    AddBox(c, {1, 1, 1});
    auto* logC = c->AddComponent<ContactLog>();
    w.FixedSteps(10);
    EXPECT_TRUE(logA->events.empty());
    EXPECT_TRUE(logC->events.empty());

    AddBody(c, 1, false)->isKinematic = true;
    w.FixedSteps(2);
    EXPECT_THAT(logA->events, ElementsAre("TriggerEnter:C", "TriggerStay:C"));
    EXPECT_THAT(logC->events, ElementsAre("TriggerEnter:A", "TriggerStay:A"));
}

// Two dynamic bodies meeting: both hear one enter naming the other, with the
// relative velocity they met at; pulled apart, both hear one exit.
TEST(Collision, SolidContactEntersOnceEachSideAndExitsWhenApart) {
    TestWorld w;
    Entity* left = w.Create("Left");
    left->transform().SetPosition({-3, 0, 0});
    AddBox(left, {1, 1, 1});
    Rigidbody* lb = AddBody(left, 1, false);
    lb->SetVelocity({4, 0, 0});
    auto* leftLog = left->AddComponent<ContactLog>();
    Entity* right = w.Create("Right");
    right->transform().SetPosition({3, 0, 0});
    AddBox(right, {1, 1, 1});
    Rigidbody* rb = AddBody(right, 1, false);
    rb->SetVelocity({-4, 0, 0});
    auto* rightLog = right->AddComponent<ContactLog>();

    w.FixedSteps(50);
    EXPECT_EQ(leftLog->collisionEnters, 1);
    EXPECT_EQ(rightLog->collisionEnters, 1);
    EXPECT_EQ(leftLog->lastEnter.entity, right);
    EXPECT_EQ(leftLog->lastEnter.rigidbody, rb);
    EXPECT_NEAR(leftLog->lastEnter.relativeVelocity.x, 8, 1e-3f);
    EXPECT_NEAR(rightLog->lastEnter.relativeVelocity.x, -8, 1e-3f);
    ASSERT_FALSE(leftLog->lastEnter.contacts.empty());
    EXPECT_LT(leftLog->lastEnter.contacts[0].normal.x, -0.9f);  // pushes Left back to -x
    EXPECT_GT(rightLog->lastEnter.contacts[0].normal.x, 0.9f);

    left->transform().SetPosition({-10, 0, 0});
    lb->SetVelocity({});
    rb->SetVelocity({});
    w.FixedSteps(2);
    EXPECT_EQ(leftLog->collisionExits, 1);
    EXPECT_EQ(rightLog->collisionExits, 1);
    EXPECT_EQ(leftLog->collisionEnters, 1);
}

// A hook that throws is logged and the other components still hear the contact.
TEST(Collision, AThrowingHookIsLoggedAndTheOthersStillRun) {
    class Thrower : public Component {
    public:
        void OnCollisionEnter(Collision&) override { throw std::runtime_error("boom"); }
    };
    TestWorld w;
    Log::SetQuiet(true);
    Floor(w);
    Entity* box = w.Create("Box");
    box->transform().SetPosition({0, 2, 0});
    AddBox(box, {1, 1, 1});
    AddBody(box, 1);
    box->AddComponent<Thrower>();
    auto* log = box->AddComponent<ContactLog>();
    w.FixedSteps(60);
    Log::SetQuiet(false);
    EXPECT_EQ(log->collisionEnters, 1);
    EXPECT_TRUE(w.log().Contains("threw in a contact hook: boom"));
}

// A body crossing far more than its own size in one step still meets a thin
// wall instead of passing through it.
TEST(Collision, FastBodyDoesNotPassThroughAThinWall) {
    TestWorld w;
    Entity* wall = w.Create("Wall");
    wall->transform().SetPosition({0, 0, 20});
    AddBox(wall, {10, 10, 0.2f});
    Entity* shot = w.Create("Shot");
    shot->transform().SetPosition({0, 0, 2.3f});  // step ends at 17.3 and 22.3 straddle the wall
    AddBox(shot, {0.5f, 0.5f, 0.5f});
    Rigidbody* rb = AddBody(shot, 1, false);
    rb->SetVelocity({0, 0, 250});  // 5 units a step
    auto* log = shot->AddComponent<ContactLog>();
    w.FixedSteps(20);
    EXPECT_LT(shot->transform().position().z, 20);
    EXPECT_EQ(log->collisionEnters, 1);
}

// The sweep that stops a fast body at its first touch takes the speed into
// the surface away with the move it cut: a shot into a wall stands still
// there, and one that strikes the floor at a slant keeps only the part along it.
TEST(Collision, FastBodyStoppedAtItsFirstTouchLosesTheSpeedIntoTheSurface) {
    struct Case {
        const char* name;
        Vector3 start, velocity;
        bool intoWall;
        int stopStep;  // the step the sweep cuts short
        float along;   // speed along the surface that is left
    };
    const Case cases[] = {
        {"head-on into a wall", {0, 0, 2.3f}, {0, 0, 250}, true, 4, 0},
        {"slanting into the floor", {0, 12, 0}, {60, -250, 0}, false, 3, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        if (c.intoWall) {
            Entity* wall = w.Create("Wall");
            wall->transform().SetPosition({0, 0, 20});
            AddBox(wall, {10, 10, 0.2f});
        } else {
            Floor(w);
        }
        Entity* shot = w.Create("Shot");
        shot->transform().SetPosition(c.start);
        AddBox(shot, {0.5f, 0.5f, 0.5f});
        Rigidbody* rb = AddBody(shot, 1, false);
        rb->SetVelocity(c.velocity);
        w.FixedSteps(c.stopStep);
        const Vector3 v = rb->velocity();
        const float into = c.intoWall ? v.z : -v.y;
        const float along = c.intoWall ? std::hypot(v.x, v.y) : std::hypot(v.x, v.z);
        EXPECT_LT(std::fabs(into), 0.05f) << "velocity " << v.x << ", " << v.y << ", " << v.z;
        EXPECT_NEAR(along, c.along, 0.05f);
        EXPECT_TRUE(c.intoWall ? shot->transform().position().z < 20 : shot->transform().position().y > 0)
            << "stopped short of the surface";
        const Vector3 at = shot->transform().position();
        w.FixedSteps(10);
        if (c.intoWall) {
            EXPECT_LT((shot->transform().position() - at).magnitude(), 0.5f) << "the shot stands still";
        }
    }
}

// A trigger riding on a body (a wheel's ground sensor) hears the static floor.
TEST(Trigger, OnABodyHearsStaticGround) {
    TestWorld w;
    Floor(w);
    Entity* plane = w.Create("Plane");
    plane->transform().SetPosition({0, 3, 0});
    AddBox(plane, {1, 1, 1});
    Rigidbody* rb = AddBody(plane, 1, false);
    Entity* sensor = w.Create("Sensor", plane);
    sensor->transform().SetLocalPosition({0, -1, 0});
    AddBox(sensor, {0.5f, 0.5f, 0.5f}, true);
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    auto* planeLog = plane->AddComponent<ContactLog>();
    rb->SetVelocity({0, -2, 0});
    w.FixedSteps(80);  // the sensor reaches the floor after 0.9 s, the box itself after 1.25 s
    EXPECT_EQ(sensorLog->triggerEnters, 1);
    EXPECT_EQ(planeLog->triggerEnters, 1);
    EXPECT_EQ(planeLog->events.front(), "TriggerEnter:Floor");
    plane->transform().SetPosition({0, 5, 0});
    rb->SetVelocity({});
    w.FixedSteps(2);
    EXPECT_EQ(sensorLog->triggerExits, 1);
    EXPECT_EQ(planeLog->collisionEnters, 1);
}

// A zone that switches off every collider of whatever enters it, wheels
// included: each contact of that body ends with one exit, and with nothing left
// to stand on the body falls through the floor.
TEST(Trigger, SwitchingOffABodysCollidersFromAHookEndsAllItsContacts) {
    class Wrecker : public Component {
    public:
        void OnTriggerEnter(Collider& other) override {
            Rigidbody* rb = other.attachedRigidbody();
            if (!rb) return;
            for (Collider* c : rb->entity().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
        }
    };
    TestWorld w;
    Floor(w);
    Entity* plane = w.Create("Plane");
    plane->transform().SetPosition({0, 0.5f, -1.8f});  // slides 0.3 into the zone before friction stops it
    AddBox(plane, {1, 1, 1});
    Rigidbody* rb = AddBody(plane, 1);
    rb->SetVelocity({0, 0, 3});
    auto* planeLog = plane->AddComponent<ContactLog>();
    Entity* tail = w.Create("Tail", plane);
    tail->transform().SetLocalPosition({0, 0, -1});
    AddBox(tail, {0.5f, 0.5f, 0.5f}, true);
    Entity* zone = w.Create("Building");
    zone->transform().SetPosition({0, 1, 0});
    AddBox(zone, {2, 2, 2}, true);
    zone->AddComponent<Wrecker>();
    w.FixedSteps(100);
    EXPECT_EQ(planeLog->collisionEnters, 1);  // the floor, before the zone
    EXPECT_EQ(planeLog->collisionExits, 1);
    EXPECT_EQ(planeLog->triggerEnters, 1);    // the first of its colliders into the zone
    EXPECT_EQ(planeLog->triggerExits, 1);
    EXPECT_LT(plane->transform().position().y, -1);
    EXPECT_EQ(WorldOf(w).contactPairCount(), 0);
}
