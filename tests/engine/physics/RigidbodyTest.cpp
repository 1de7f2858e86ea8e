/*
 * Runs bodies through fixed steps and compares their motion with values worked out by hand. State
 * set on a body between steps is read by the next one, so tests set it up first, call FixedSteps,
 * then look at velocity or transform. EachStep puts a test's own code inside the step for cases
 * that push a body or move its transform all the time. Table-driven tests build a new TestWorld
 * for each row, so no row inherits motion from the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsTestKit.hpp"

using namespace sky;
using namespace sky::test;

namespace {

// Has to equal the length of one FixedSteps step, since the expected values are computed with it.
constexpr float kDt = 0.02f;
const Vector3 kGravity{0, -9.81f, 0};

// Checks each axis on its own, so the tolerance is per component; a tolerance of 0 asks for equal
// values.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Runs `fn` in every FixedUpdate, the way flight code moves its plane.
class EachStep : public Component {
public:
    std::function<void(EachStep&)> fn;
    int steps = 0;
    void FixedUpdate() override {
        // Counted before the callback runs, so the callback sees 1 in the first step and 50 in the
        // fiftieth.
        ++steps;
        if (fn) fn(*this);
    }
};

}  // namespace

// Drag divides the velocity after gravity has been added, every step, and
// switching gravity or drag takes effect from the very next step.
TEST(Rigidbody, DragAndGravitySwitchesFollowTheStepFormula) {
    struct Phase {
        int steps;
        bool gravity;
        float drag;
    };
    struct Case {
        const char* name;
        Vector3 v0;
        std::vector<Phase> phases;
    };
    const Case cases[] = {
        {"free fall", {0, 0, 0}, {{40, true, 0}}},
        {"drag alone", {10, 0, -4}, {{40, false, 2}}},
        {"gravity off mid-air, then drag", {3, 5, 0}, {{15, true, 0}, {10, false, 0}, {15, false, 1.5f}}},
        {"gravity back on under drag", {0, 0, 8}, {{10, false, 0.5f}, {20, true, 0.5f}}},
        {"brake drag then none", {20, 0, 0}, {{10, false, 9}, {10, false, 0}}},
    };
    for (const Case& c : cases) {
        TestWorld w;
        Entity* e = w.Create("Body");
        e->transform().SetPosition({0, 500, 0});
        AddBox(e, {1, 1, 1});
        Rigidbody* rb = AddBody(e, 3);
        rb->SetVelocity(c.v0);
        Vector3 v = c.v0;
        Vector3 x{0, 500, 0};
        for (const Phase& p : c.phases) {
            rb->useGravity = p.gravity;
            rb->drag = p.drag;
            for (int i = 0; i < p.steps; ++i) {
                w.FixedSteps(1);
                // For "drag alone" the first step gives 10 / (1 + 2 × 0.02), about 9.615; for
                // "free fall" it gives -0.1962.
                v = (v + (p.gravity ? kGravity : Vector3::zero()) * kDt) / (1 + p.drag * kDt);
                // Position advances with the velocity just updated, so free fall already drops
                // 0.0039 in its first step; with the old velocity it would not move until the
                // second.
                x += v * kDt;
            }
        }
        ExpectNear(rb->velocity(), v, 1e-3f, c.name);
        // Near 500 neighbouring floats are about 3e-5 apart, so rounding can build up over 40
        // steps; the tolerance is wider than for velocity.
        ExpectNear(e->transform().position(), x, 2e-3f, c.name);
    }
}

TEST(Rigidbody, AngularDragDividesTheSpinEachStep) {
    TestWorld w;
    Entity* e = w.Create("Spinner");
    AddBox(e, {1, 1, 1});
    Rigidbody* rb = AddBody(e, 1, false);
    rb->angularDrag = 3;
    rb->SetAngularVelocity({0, 2, 0});
    w.FixedSteps(30);
    // Each step divides the spin by 1 + 3 × 0.02 = 1.06, so thirty steps leave 2 / 1.06^30, about
    // 0.348.
    EXPECT_NEAR(rb->angularVelocity().y, 2 / std::pow(1 + 3 * kDt, 30.0f), 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().x, 0, 1e-6f);
}

// Each mode's change shows after the next step, not before.
TEST(Rigidbody, ForceModesChangeVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float expectedDeltaV;  // for a push of 10 on mass 2 over one 0.02 s step
    };
    // Force and Impulse divide by the mass, Force and Acceleration multiply by the step time: the
    // four rows come to 0.1, 0.2, 5 and 10.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        TestWorld w;
        Entity* e = w.Create("Body");
        AddBox(e, {1, 1, 1});
        Rigidbody* rb = AddBody(e, 2, false);
        w.FixedSteps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity().x, 0) << static_cast<int>(c.mode);
        w.FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDeltaV, 1e-4f) << static_cast<int>(c.mode);
        w.FixedSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDeltaV, 1e-4f) << "a push lasts one step";
    }
}

// A long box dropped on its corner topples unless its rotation is frozen; a
// frozen axis also ignores torque, off-centre pushes and position freezes hold.
TEST(Rigidbody, FrozenRotationAndPositionHoldThroughImpactsAndTorque) {
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        bool turns;
        bool falls;
    };
    const Case cases[] = {
        {"free", RigidbodyConstraints::None, true, true},
        {"rotation frozen", RigidbodyConstraints::FreezeRotation, false, true},
        {"all frozen", RigidbodyConstraints::FreezeAll, false, false},
        {"height frozen", RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation, false, false},
    };
    for (const Case& c : cases) {
        TestWorld w;
        Floor(w);
        Entity* e = w.Create("Plank");
        Quaternion tilt = Quaternion::Euler(0, 0, 30);
        e->transform().SetPositionAndRotation({0, 2.5f, 0}, tilt);
        AddBox(e, {4, 0.5f, 1});
        Rigidbody* rb = AddBody(e, 5);
        rb->constraints = c.constraints;
        auto* pusher = e->AddComponent<EachStep>();
        // Both pushes act in every step. The force 1.5 along x from the centre adds a torque of
        // -30 about y against the 50 applied directly, so a net 20 is left to turn a free plank.
        pusher->fn = [rb](EachStep&) {
            rb->AddTorque({0, 50, 0});
            rb->AddForceAtPosition({0, 0, 20}, rb->worldCenterOfMass() + Vector3{1.5f, 0, 0});
        };
        w.FixedSteps(150);
        float turned = Quaternion::Angle(tilt, e->transform().rotation());
        if (c.turns)
            EXPECT_GT(turned, 5) << c.name;
        else
            EXPECT_LT(turned, 1e-3f) << c.name;
        // A plank held at 30 degrees comes to rest with its centre about 2 × sin 30 + 0.25 × cos
        // 30 = 1.22 above the floor, below the limit of 2, while one frozen in height stays at
        // 2.5.
        EXPECT_EQ(e->transform().position().y < 2.0f, c.falls) << c.name;
        if (HasConstraint(c.constraints, RigidbodyConstraints::FreezeRotation))
            ExpectNear(rb->angularVelocity(), Vector3::zero(), 1e-6f, c.name);
    }
}

// Flight code sets the transform every step; the body starts each step from
// there and keeps its velocity.
TEST(Rigidbody, TransformSetByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    TestWorld w;
    Entity* e = w.Create("Plane");
    e->transform().SetPosition({0, 100, 0});
    AddBox(e, {2, 1, 4});
    Rigidbody* rb = AddBody(e, 1000, false);
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({0, 0, 30});
    auto* pilot = e->AddComponent<EachStep>();
    // The callback lowers y and sets the rotation but leaves z alone, so progress along z can come
    // only from the body's velocity. World space keeps the descent vertical although the plane is
    // pitched and yawed.
    pilot->fn = [](EachStep& self) {
        Transform& t = self.transform();
        t.Translate({0, -0.1f, 0}, Space::World);
        t.SetLocalEulerAngles({-10, 90.0f + self.steps, 0});
    };
    w.FixedSteps(50);
    Vector3 p = e->transform().position();
    EXPECT_NEAR(p.y, 100 - 0.1f * 50, 1e-3f);
    EXPECT_NEAR(p.z, 30 * kDt * 50, 1e-3f);
    ExpectNear(rb->velocity(), {0, 0, 30}, 1e-4f, "velocity");
    // The last callback saw steps = 50, so the final yaw is 90 + 50 = 140.
    EXPECT_LT(Quaternion::Angle(e->transform().rotation(), Quaternion::Euler(-10, 140, 0)), 1e-2f);
}

TEST(Rigidbody, CenterOfMassIsTheVolumeWeightedCentreUnlessSet) {
    TestWorld w;
    Entity* e = w.Create("Body");
    e->transform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    AddBox(e, {1, 1, 1});
    Entity* wing = w.Create("Wing", e);
    wing->transform().SetLocalPosition({3, 0, 0});
    AddBox(wing, {2, 2, 2});
    Rigidbody* rb = AddBody(e, 1, false);
    // The boxes have volumes 1 and 8 with centres at 0 and 3, so the mean is 3 × 8 / 9, about
    // 2.67, in the body's local space.
    ExpectNear(rb->centerOfMass(), {3.0f * 8 / 9, 0, 0}, 1e-4f, "automatic");
    rb->SetCenterOfMass({1, 0, 0});
    ExpectNear(rb->centerOfMass(), {1, 0, 0}, 0, "pinned");
    // A yaw of 90 degrees turns local (1, 0, 0) into (0, 0, -1), which is then added to the
    // position (5, 0, 0).
    ExpectNear(rb->worldCenterOfMass(), {5, 0, -1}, 1e-5f, "world");

    // A push through the centre of mass moves without turning; beside it, it turns.
    rb->AddForceAtPosition({0, 100, 0}, rb->worldCenterOfMass(), ForceMode::Impulse);
    w.FixedSteps(1);
    EXPECT_LT(rb->angularVelocity().magnitude(), 1e-5f);
    EXPECT_GT(rb->velocity().y, 50);
    // The centre is read again because the last step moved the body; a stale point would change
    // the lever arm of 1.
    rb->AddForceAtPosition({0, 100, 0}, rb->worldCenterOfMass() + Vector3{1, 0, 0}, ForceMode::Impulse);
    w.FixedSteps(1);
    EXPECT_GT(rb->angularVelocity().magnitude(), 1);
    rb->ResetCenterOfMass();
    ExpectNear(rb->centerOfMass(), {3.0f * 8 / 9, 0, 0}, 1e-4f, "reset");
}

// A kinematic body follows its transform only, and shoves dynamic bodies.
TEST(Rigidbody, KinematicBodyIgnoresGravityAndPushesDynamicOnes) {
    TestWorld w;
    Floor(w);
    Entity* crate = w.Create("Crate");
    crate->transform().SetPosition({0, 0.5f, 0});
    AddBox(crate, {1, 1, 1});
    Rigidbody* crateBody = AddBody(crate, 1);
    auto* crateLog = crate->AddComponent<ContactLog>();

    Entity* pusher = w.Create("Pusher");
    // At 0.6 its underside hangs 0.1 above the floor, so it touches the crate but not the ground.
    pusher->transform().SetPosition({-3, 0.6f, 0});
    AddBox(pusher, {1, 1, 1});
    Rigidbody* rb = AddBody(pusher, 1);
    rb->isKinematic = true;
    // Would throw a dynamic body upwards; the height check below shows that a kinematic one
    // ignores it.
    rb->AddForce({0, 1000, 0}, ForceMode::VelocityChange);
    auto* mover = pusher->AddComponent<EachStep>();
    mover->fn = [](EachStep& self) { self.transform().Translate({0.05f, 0, 0}, Space::World); };

    w.FixedSteps(100);
    EXPECT_NEAR(pusher->transform().position().y, 0.6f, 1e-5f);
    EXPECT_NEAR(pusher->transform().position().x, -3 + 0.05f * 100, 1e-3f);
    // The gap of 2 closes after 40 steps of 0.05. The other 60 carry the pusher's front face from
    // -0.5 to 2.5, with the crate ahead of it.
    EXPECT_GT(crate->transform().position().x, 1.5f);
    EXPECT_GT(crateBody->velocity().x, 0.5f);
    EXPECT_GE(crateLog->collisionEnters, 2);  // the floor and the pusher
}

TEST(Rigidbody, SleepsUntilPushed) {
    TestWorld w;
    Floor(w);
    Entity* e = w.Create("Crate");
    e->transform().SetPosition({0, 0.5f, 0});
    AddBox(e, {1, 1, 1});
    Rigidbody* rb = AddBody(e, 1);
    w.FixedSteps(5);
    rb->Sleep();
    w.FixedSteps(5);
    // Gravity and the contact with the floor must not wake a sleeping body.
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    w.FixedSteps(1);
    EXPECT_FALSE(rb->IsSleeping());
    // Without friction one step at speed 5 would cover 0.1, so 0.05 leaves room for what the floor
    // takes away.
    EXPECT_GT(e->transform().position().z, 0.05f);
}
