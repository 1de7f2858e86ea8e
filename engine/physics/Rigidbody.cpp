/*
 * Fronts a Bullet body that may not exist yet. Velocities go straight to that body once it is
 * built and are kept in the component until then. Forces and torques are only summed into
 * world-axis accumulators, which wait for the next step. Changes to the centre of mass mark the
 * record for a rebuild, and reading a computed centre first applies such pending changes. Enabling
 * adds the body to the world; disabling or destroying removes it.
 */
#include "engine/physics/Rigidbody.hpp"

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace sky {

namespace {
// A record can exist before its Bullet body does, so both are tested.
btRigidBody* BodyOf(detail::BodyRecord* r) { return r && r->body ? r->body.get() : nullptr; }
}  // namespace

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyOf(record_)) return detail::FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (btRigidBody* b = BodyOf(record_)) {
        b->setLinearVelocity(detail::ToBt(v));
        // Bullet does not move a sleeping body, so a new velocity would have no effect without
        // waking it.
        if (!isKinematic) b->activate(true);
        return;
    }
    velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyOf(record_)) return detail::FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (btRigidBody* b = BodyOf(record_)) {
        b->setAngularVelocity(detail::ToBt(w));
        if (!isKinematic) b->activate(true);
        return;
    }
    angularVelocity_ = w;
}

Vector3 Rigidbody::centerOfMass() const {
    if (centerOfMassSet_) return centerOfMass_;
    if (world_ && record_) {
        // The default centre depends on the colliders, so pending structure changes are applied
        // before it is read; record_ is tested again after that call.
        world_->impl_->FlushStructure();
        if (record_) return record_->centerOfMass;
    }
    return Vector3::zero();
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    if (record_ && world_) {
        // The record's flag says which body to rebuild, and structureDirty tells the world that
        // there is such work at all.
        record_->rebuild = true;
        world_->impl_->structureDirty = true;
    }
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    if (record_ && world_) {
        record_->rebuild = true;
        world_->impl_->structureDirty = true;
    }
}

Vector3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass(); }

// Adds the turning part to the linear velocity: spinning at (0, 2, 0), a point 1 unit along +x
// from the centre of mass gains (0, 0, -2).
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += f; break;
        // Mass is applied at the time of the call: with mass 2, an acceleration of 3 adds a force
        // of 6, and a later change of mass does not rescale it.
        case ForceMode::Acceleration: force_ += f * mass; break;
        case ForceMode::Impulse: impulse_ += f; break;
        case ForceMode::VelocityChange: velocityChange_ += f; break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
    // The arm starts at the centre of mass, so a push through that point adds no turn. It is
    // measured now, from the transform's current pose, not at the step.
    Vector3 arm = p - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            torque_ += Vector3::Cross(arm, f);
            break;
        case ForceMode::Acceleration:
            force_ += f * mass;
            torque_ += Vector3::Cross(arm, f * mass);
            break;
        case ForceMode::Impulse:
            impulse_ += f;
            angularImpulse_ += Vector3::Cross(arm, f);
            break;
        case ForceMode::VelocityChange:
            // Turned into an impulse, unlike in AddForce, so that the linear and the turning part
            // describe the same push: with mass 4, a change of 2 becomes an impulse of 8.
            impulse_ += f * mass;
            angularImpulse_ += Vector3::Cross(arm, f * mass);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += t; break;
        // Not multiplied by anything here, unlike a linear acceleration; it has its own
        // accumulator, apart from the torques.
        case ForceMode::Acceleration: angularAcceleration_ += t; break;
        case ForceMode::Impulse: angularImpulse_ += t; break;
        case ForceMode::VelocityChange: angularVelocityChange_ += t; break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

void Rigidbody::Sleep() {
    btRigidBody* b = BodyOf(record_);
    if (!b) {
        // Remembered while there is no body, and withdrawn by WakeUp.
        sleepRequested_ = true;
        return;
    }
    // A body set never to deactivate ignores the request, and so does a kinematic one.
    if (isKinematic || b->getActivationState() == DISABLE_DEACTIVATION) return;
    // Cleared so that the body does not resume its old motion when it wakes.
    b->setLinearVelocity({0, 0, 0});
    b->setAngularVelocity({0, 0, 0});
    b->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    if (btRigidBody* b = BodyOf(record_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A kinematic body with a Bullet body never counts as sleeping, whatever its activation state.
    if (btRigidBody* b = BodyOf(record_)) return !isKinematic && !b->isActive();
    return sleepRequested_;
}

void Rigidbody::OnEnable() {
    world_ = &Engine::Current().System<PhysicsWorld>();
    world_->impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->impl_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    // Removes the body only if a record is still held at this point.
    if (world_ && record_) world_->impl_->RemoveBody(*this);
}

std::string Rigidbody::DebugInfo() const {
    Vector3 v = velocity();
    std::string s = fmt::format("v=({:.2f}, {:.2f}, {:.2f}) drag={:g}", v.x, v.y, v.z, drag);
    if (isKinematic) s += " kinematic";
    if (!useGravity) s += " no-gravity";
    // Printed as hex flags: FreezeRotation is 8 + 16 + 32 = 56 and shows as frozen=0x38.
    if (constraints != RigidbodyConstraints::None) s += fmt::format(" frozen={:#x}", static_cast<unsigned>(constraints));
    if (IsSleeping()) s += " sleeping";
    return s;
}

}  // namespace sky
