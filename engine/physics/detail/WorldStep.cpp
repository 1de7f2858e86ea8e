#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace sky::detail {

void WorldImpl::Step(float dt) {
    if (!(dt > 0)) return;
    PollColliders();
    FlushStructure();
    SyncFromTransforms(false);
    ApplyWheels(dt);
    // One step of exactly dt: no sub-steps, no interpolation.
    world.stepSimulation(dt, 0, dt);
    SweepFastBodies();
    WriteBack();
    ParkWheelBodies(dt);
    CollectContacts();
    DispatchStep();
}

void WorldImpl::PollColliders() {
    for (auto& rp : colliders) {
        ColliderRecord& r = *rp;
        if (r.role == Role::Pending || r.rebuild) continue;
        if (!(KeyOf(*r.collider) == r.key)) {
            r.rebuild = true;
            structureDirty = true;
            continue;  // the structure pass places it afresh
        }
        if (r.role == Role::Static || (r.role == Role::Trigger && !r.body)) {
            // The chain's change stamp costs no quaternion products; only a
            // changed chain has its pose read (a burst of rays, a step).
            const Transform& t = *r.transform;
            const unsigned long long change = t.chainChange();
            if (change == r.seenChange) continue;
            r.seenChange = change;
            Vector3 p = t.position();
            Quaternion q = t.rotation();
            if (p == r.seenPosition && q == r.seenRotation) continue;
            r.seenPosition = p;
            r.seenRotation = q;
            r.object->setWorldTransform(ToBt(p, q) * r.offset);
            world.updateSingleAabb(r.object.get());
        }
    }
}

void WorldImpl::SyncFromTransforms(bool forQuery) {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld) continue;
        SyncBodyFields(b);
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;

        // Game code moved the transform since the last step: the body jumps there.
        const Transform& t = rb.transform();
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        b.driven = false;
        if (!(p == b.seenPosition) || !(q == b.seenRotation)) {
            b.driven = true;
            b.seenPosition = p;
            b.seenRotation = q;
            btTransform pose(ToBt(q), ToBt(p + q * b.centerOfMass));
            if (b.kinematic) {
                body.setWorldTransform(pose);
            } else {
                body.setCenterOfMassTransform(pose);
                body.activate(true);
            }
            world.updateSingleAabb(&body);
        }

        // Child colliders that code moved inside the body (a banked hull).
        bool moved = false;
        for (ColliderRecord* r : b.children) {
            if (&r->collider->entity() == &rb.entity()) continue;
            Vector3 cp;
            Quaternion cq;
            ChainPose(*r, cp, cq);
            if (cp == r->chainPosition && cq == r->chainRotation) continue;
            r->chainPosition = cp;
            r->chainRotation = cq;
            b.compound->updateChildTransform(r->childIndex, ChildInBody(*r, b), false);
            moved = true;
        }
        if (moved) {
            b.compound->recalculateLocalAabb();
            world.updateSingleAabb(&body);
        }

        bool pushed = !(rb.force_ == Vector3::zero() && rb.torque_ == Vector3::zero() &&
                        rb.impulse_ == Vector3::zero() && rb.angularImpulse_ == Vector3::zero() &&
                        rb.velocityChange_ == Vector3::zero() && rb.angularVelocityChange_ == Vector3::zero() &&
                        rb.angularAcceleration_ == Vector3::zero());
        if (pushed && !b.kinematic) body.activate(true);
        b.driven = b.driven || pushed || (!rb.mayPark && !b.wheels.empty());
        if (b.driven && !b.wheels.empty() && !b.kinematic && !body.isActive()) body.activate(true);
        KeepAwake(b);
    }

    // Triggers riding on a body go where their entities are now.
    for (auto& bp : bodies)
        for (ColliderRecord* r : bp->triggers) {
            const Transform& t = *r->transform;
            r->object->setWorldTransform(ToBt(t.position(), t.rotation()) * r->offset);
            if (forQuery) world.updateSingleAabb(r->object.get());
        }
}

void WorldImpl::PreTick(btDynamicsWorld* w, btScalar dt) {
    static_cast<WorldImpl*>(w->getWorldUserInfo())->Integrate(dt);
}

// Runs inside the step, after Bullet added gravity and before contacts are
// solved: every push, gravity and wheel force goes into the velocity here, and
// drag then divides it, so with no contact v ← (v + a·dt) / (1 + drag·dt)
// holds exactly and the body moves by the resulting velocity.
void WorldImpl::Integrate(float dt) {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        b.stepped = false;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        btVector3 extraForce = b.extraForce, extraTorque = b.extraTorque;
        b.extraForce.setZero();
        b.extraTorque.setZero();
        Vector3 force = rb.force_, torque = rb.torque_, impulse = rb.impulse_, angularImpulse = rb.angularImpulse_;
        Vector3 velocityChange = rb.velocityChange_, angularVelocityChange = rb.angularVelocityChange_;
        Vector3 angularAcceleration = rb.angularAcceleration_;
        rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = Vector3::zero();
        rb.velocityChange_ = rb.angularVelocityChange_ = rb.angularAcceleration_ = Vector3::zero();
        if (b.kinematic) {
            b.stepVelocity = body.getLinearVelocity();
            b.stepAngularVelocity = body.getAngularVelocity();
            continue;
        }
        if (!body.isActive()) {
            b.stepVelocity.setZero();
            b.stepAngularVelocity.setZero();
            continue;
        }
        float drag = rb.drag, angularDrag = rb.angularDrag;
        if (!(drag >= 0) || !(angularDrag >= 0)) {
            if (!warnedNegativeDrag)
                Log::Warning("Rigidbody on '{}': drag and angularDrag must not be negative (got {}, {}); using 0",
                             rb.entity().Path(), rb.drag, rb.angularDrag);
            warnedNegativeDrag = true;
            if (!(drag >= 0)) drag = 0;
            if (!(angularDrag >= 0)) angularDrag = 0;
        }
        const btScalar invMass = body.getInvMass();
        const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
        const btVector3 linearFactor = body.getLinearFactor();
        const btVector3 angularFactor = body.getAngularFactor();

        btVector3 v = body.getLinearVelocity() + ToBt(impulse) * invMass + ToBt(velocityChange);
        btVector3 w = body.getAngularVelocity() + invInertia * ToBt(angularImpulse) + ToBt(angularVelocityChange);
        // getTotalForce already holds gravity × mass (and any force Bullet was given).
        btVector3 f = body.getTotalForce() + ToBt(force) + extraForce;
        btVector3 tq = body.getTotalTorque() + ToBt(torque) + extraTorque;
        v = (v + f * (invMass * dt)) / (1 + drag * dt);
        w = (w + (invInertia * tq + ToBt(angularAcceleration)) * dt) / (1 + angularDrag * dt);
        v *= linearFactor;
        w *= angularFactor;
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        body.clearForces();
        b.stepVelocity = v;
        b.stepAngularVelocity = w;
        b.stepStart = body.getCenterOfMassPosition();
        b.stepped = true;
    }
}

namespace {
// The first solid thing on a body's way, leaving out the body itself.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const BodyRecord* self)
        : ClosestConvexResultCallback(from, to), me(self) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kSolidGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->hasContactResponse() && OwnerBody(o) != me;
    }
    const BodyRecord* me;
};
}  // namespace

// A body that moved more than half its thinnest extent in the step could have
// passed through a wall or the ground between two steps. Bullet's own sweep
// skips compound shapes, so we sweep a sphere of that size along the move and
// stop the body where it first touches; the next step then meets the contact.
// The stop is the contact's work, so the speed into the surface goes with the
// cut move: otherwise every step flies the same way and is cut back again, and
// a wreck lying still keeps reporting the speed it struck with.
void WorldImpl::SweepFastBodies() {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld || !b.stepped || b.ccdRadius <= 0) continue;
        btRigidBody& body = *b.body;
        btTransform end = body.getCenterOfMassTransform();
        btVector3 move = end.getOrigin() - b.stepStart;
        if (move.length2() <= b.ccdRadius * b.ccdRadius) continue;
        btSphereShape probe(b.ccdRadius * 0.5f);
        btTransform from(end.getBasis(), b.stepStart), to = end;
        SweepCallback hit(from.getOrigin(), to.getOrigin(), &b);
        world.convexSweepTest(&probe, from, to, hit);
        if (!hit.hasHit() || hit.m_closestHitFraction >= 1) continue;
        end.setOrigin(b.stepStart + move * hit.m_closestHitFraction);
        body.setCenterOfMassTransform(end);
        world.updateSingleAabb(&body);
        btVector3 normal = hit.m_hitNormalWorld;
        if (normal.length2() < 1e-12f) normal = -move;
        normal.normalize();
        if (normal.dot(move) > 0) normal = -normal;  // facing the body, against its way
        btVector3 v = body.getLinearVelocity();
        const btScalar into = v.dot(normal);
        // The step's own velocity stays: the contact reports the speed it met.
        if (into < 0) body.setLinearVelocity(v - normal * into);
    }
}

// A body on wheels that has stood still on fixed ground for a while, with no
// push, no motor, no move by code and nothing of the game's own about to push
// it (mayPark), is parked: it sleeps at rest, so the suspension's last
// hundredths of a unit per second neither creep it along a runway that falls
// away a little nor turn what reads its speed. Anything that would move it
// wakes it: a push, a motor, a move, a contact, or lost ground under a wheel.
void WorldImpl::ParkWheelBodies(float dt) {
    constexpr float kStillSpeed = 0.25f;  // units per second
    constexpr float kStillSpin = 0.1f;    // radians per second
    // Settled too, so it parks on its springs' resting load and not in the
    // middle of a bounce.
    constexpr float kSettledAccel = 0.1f;       // units per second²
    constexpr float kSettledSpinAccel = 0.05f;  // radians per second²
    constexpr float kParkAfter = 1.0f;          // seconds
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld || b.kinematic || b.wheels.empty()) continue;
        btRigidBody& body = *b.body;
        const btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();
        const btVector3 dv = v - b.lastVelocity, dw = w - b.lastAngularVelocity;
        b.lastVelocity = v;
        b.lastAngularVelocity = w;
        const bool still = v.length2() < kStillSpeed * kStillSpeed && w.length2() < kStillSpin * kStillSpin &&
                           dv.length2() < kSettledAccel * kSettledAccel * dt * dt &&
                           dw.length2() < kSettledSpinAccel * kSettledSpinAccel * dt * dt;
        if (!body.isActive() || b.driven || !b.onFixedGround || !still) {
            b.restTime = 0;
            continue;
        }
        b.restTime += dt;
        if (b.restTime < kParkAfter) continue;
        b.restTime = 0;
        body.setLinearVelocity({0, 0, 0});
        body.setAngularVelocity({0, 0, 0});
        body.forceActivationState(ISLAND_SLEEPING);
    }
}

// Bodies on wheels (and kinematic ones) never fall asleep on Bullet's own
// terms; once something woke a parked one it stays awake until parked again.
void WorldImpl::KeepAwake(BodyRecord& b) {
    if (!b.inWorld || !(b.kinematic || !b.wheels.empty())) return;
    btRigidBody& body = *b.body;
    if (body.getActivationState() != ISLAND_SLEEPING && body.getActivationState() != DISABLE_DEACTIVATION)
        body.forceActivationState(DISABLE_DEACTIVATION);
}

void WorldImpl::WriteBack() {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.inWorld || !b.stepped) continue;
        const btTransform& pose = b.body->getCenterOfMassTransform();
        Quaternion q = FromBt(pose.getRotation());
        Vector3 p = FromBt(pose.getOrigin()) - q * b.centerOfMass;
        Transform& t = b.rb->transform();
        t.SetPositionAndRotation(p, q);
        b.seenPosition = t.position();
        b.seenRotation = t.rotation();
        for (ColliderRecord* r : b.triggers) {
            const Transform& t = *r->transform;
            r->object->setWorldTransform(ToBt(t.position(), t.rotation()) * r->offset);
        }
    }
}

}  // namespace sky::detail
