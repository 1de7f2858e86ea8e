#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace sky::detail {

void WorldImpl::ApplyWheels(float dt) {
    for (auto& b : bodies) {
        if (!b->inWorld || b->wheels.empty()) continue;
        // A motor drives the body: a parked one wakes to roll this step.
        for (ColliderRecord* r : b->wheels)
            if (static_cast<WheelCollider&>(*r->collider).motorTorque != 0) b->driven = true;
        if (b->driven && !b->kinematic && !b->body->isActive()) {
            b->body->activate(true);
            KeepAwake(*b);
        }
        WheelBody(*b, dt);
    }
}

namespace {
// One grounded wheel's contact, while the tyre forces are worked out.
struct Contact {
    WheelCollider* wheel = nullptr;
    btVector3 point, normal, rel, at, along, side;
    btVector3 groundVelocity{0, 0, 0};
    BodyRecord* groundBody = nullptr;
    float load = 0;
    float drive = 0;       // along, from the motor
    float brake = 0;       // along, from the brake (accumulated)
    float brakeMax = 0;
    float limitAlong = 0;
    float sideForce = 0;   // accumulated
    float limitSide = 0;
    float rollSpeed = 0;
    bool tyre = false;
};
constexpr int kTyreIterations = 4;
}  // namespace

// The tyre model, solved on a copy of the body's velocity so each wheel sees
// what the others did (a narrow body on a wide track must not rock):
//   suspension  along the ground's normal, spring × (compression − rest) plus a
//               damper solved implicitly (it can take out the closing speed,
//               never reverse it); at the end of its travel a wheel also stops
//               the closing speed outright;
//   along       the motor pushes with torque / radius; the brake works against
//               the motion at the contact, up to torque / radius;
//   across      the tyre works against sideways motion at the contact;
// the brake and the tyre's sideways grip are solved together over a few
// rounds, each wheel's total kept within grip × its suspension load. A wheel
// off the ground spins up under its motor and down under its brake.
void WorldImpl::WheelBody(BodyRecord& b, float dt) {
    btRigidBody& body = *b.body;
    const bool drives = !b.kinematic && body.isActive();
    const bool parked = !b.kinematic && !body.isActive();
    const btVector3 com = body.getCenterOfMassPosition();
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    const btScalar invMass = drives ? body.getInvMass() : 0;
    const btMatrix3x3 invInertia = drives ? body.getInvInertiaTensorWorld() : btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
    // 1 / (the mass a point at `rel` seems to have when pushed along `dir`).
    auto softness = [&](const btVector3& rel, const btVector3& dir) {
        btVector3 rxd = rel.cross(dir);
        return static_cast<float>(invMass + (invInertia * rxd).dot(rxd));
    };
    auto push = [&](const btVector3& force, const btVector3& rel) {
        v += force * (invMass * dt);
        w += invInertia * rel.cross(force) * dt;
        b.extraForce += force;
        b.extraTorque += rel.cross(force);
    };

    std::vector<Contact> contacts;
    contacts.reserve(b.wheels.size());
    b.onFixedGround = true;
    for (ColliderRecord* r : b.wheels) {
        auto& wheel = static_cast<WheelCollider&>(*r->collider);
        const Transform& t = wheel.transform();
        const Quaternion q = t.rotation();
        const btVector3 mount = ToBt(t.TransformPoint(wheel.center));
        const btVector3 up = ToBt(q * Vector3::up());
        const float radius = std::max(1e-3f, wheel.radius);
        const float travel = std::max(0.0f, wheel.suspensionDistance);
        const btVector3 to = mount - up * (travel + radius);
        RayCallback ray(mount, to, kSolidGroups, &b);
        world.rayTest(mount, to, ray);

        if (!ray.hasHit()) {
            b.onFixedGround = false;
            wheel.grounded_ = false;
            wheel.extension_ = travel;
            wheel.hit_ = {};
            float inertia = 0.5f * std::max(0.01f, wheel.mass) * radius * radius;
            float spin = wheel.spinSpeed_ + wheel.motorTorque / inertia * dt;
            float brake = std::max(0.0f, wheel.brakeTorque) / inertia * dt;
            wheel.spinSpeed_ = std::fabs(spin) <= brake ? 0.0f : spin - std::copysign(brake, spin);
            continue;
        }

        const btRigidBody* ground = btRigidBody::upcast(ray.m_collisionObject);
        const bool fixedGround = !ground || ground->isStaticObject();
        if (!fixedGround) b.onFixedGround = false;
        if (parked) {
            // It reports what it carried when the body parked: at rest the
            // load is the same, and worked out again on a body that no
            // longer moves it would come out as the spring alone.
            wheel.spinSpeed_ = 0;
            continue;
        }

        Contact c;
        c.wheel = &wheel;
        c.point = ray.m_hitPointWorld;
        c.normal = ray.m_hitNormalWorld.safeNormalize();
        const float distance = ray.m_closestHitFraction * (travel + radius);
        const float extension = std::clamp(distance - radius, 0.0f, travel);
        c.rel = c.point - com;
        c.at = c.rel + up * wheel.forceAppPointDistance;
        if (!fixedGround) {
            c.groundVelocity = ground->getVelocityInLocalPoint(c.point - ground->getCenterOfMassPosition());
            c.groundBody = OwnerBody(ray.m_collisionObject);
        }

        // Suspension, wheel after wheel.
        float closing = static_cast<float>(-(v + w.cross(c.rel) - c.groundVelocity).dot(c.normal));
        float kUp = softness(c.rel, c.normal);
        float springForce = wheel.spring * ((travel - extension) - Mathf::Clamp01(wheel.targetPosition) * travel);
        float damping = wheel.damper * closing / (1 + wheel.damper * kUp * dt);
        c.load = std::max(0.0f, springForce + damping);
        if (distance <= radius && kUp > 0) {
            float stillClosing = closing - kUp * c.load * dt;
            if (stillClosing > 0) c.load += stillClosing / (kUp * dt);
        }
        push(c.normal * c.load, c.rel);

        btQuaternion steer(up, wheel.steerAngle * Mathf::Deg2Rad);
        c.along = quatRotate(steer, ToBt(q * Vector3::forward()));
        c.along -= c.normal * c.along.dot(c.normal);
        c.tyre = c.along.length2() > 1e-8f;
        if (c.tyre) {
            c.along.normalize();
            c.side = c.normal.cross(c.along).normalized();
            c.limitAlong = std::max(0.0f, wheel.forwardGrip) * c.load;
            c.limitSide = std::max(0.0f, wheel.sidewaysGrip) * c.load;
            c.drive = std::clamp(wheel.motorTorque / radius, -c.limitAlong, c.limitAlong);
            c.brakeMax = std::max(0.0f, wheel.brakeTorque) / radius;
        }

        wheel.grounded_ = true;
        wheel.extension_ = extension;
        wheel.hit_.point = FromBt(c.point);
        wheel.hit_.normal = FromBt(c.normal);
        ColliderRecord* hitRecord = Resolve(ray.m_collisionObject, ray.childIndex);
        wheel.hit_.collider = hitRecord ? hitRecord->collider : nullptr;
        wheel.hit_.force = c.load;
        contacts.push_back(c);
    }

    for (Contact& c : contacts) {
        if (!c.tyre) continue;
        c.rollSpeed = static_cast<float>((v + w.cross(c.at) - c.groundVelocity).dot(c.along));
        push(c.along * c.drive, c.at);
    }
    for (int round = 0; round < kTyreIterations; ++round)
        for (Contact& c : contacts) {
            if (!c.tyre) continue;
            btVector3 pv = v + w.cross(c.at) - c.groundVelocity;
            float kAlong = softness(c.at, c.along);
            if (kAlong > 0 && c.brakeMax > 0) {
                float next = c.brake - static_cast<float>(pv.dot(c.along)) / (kAlong * dt);
                next = std::clamp(next, -c.brakeMax, c.brakeMax);
                next = std::clamp(next, -c.limitAlong - c.drive, c.limitAlong - c.drive);
                push(c.along * (next - c.brake), c.at);
                c.brake = next;
            }
            float kSide = softness(c.at, c.side);
            if (kSide > 0) {
                float next = c.sideForce - static_cast<float>(pv.dot(c.side)) / (kSide * dt);
                next = std::clamp(next, -c.limitSide, c.limitSide);
                push(c.side * (next - c.sideForce), c.at);
                c.sideForce = next;
            }
        }

    for (Contact& c : contacts) {
        WheelCollider& wheel = *c.wheel;
        btVector3 applied = c.normal * c.load;
        if (c.tyre) {
            applied += c.along * (c.drive + c.brake) + c.side * c.sideForce;
            btVector3 pv = v + w.cross(c.at) - c.groundVelocity;
            wheel.hit_.forwardSlip = static_cast<float>(pv.dot(c.along));
            wheel.hit_.sidewaysSlip = static_cast<float>(pv.dot(c.side));
        }
        if (drives && c.groundBody && c.groundBody->body && !c.groundBody->kinematic) {
            // Whatever a wheel pushes on pushes back: a body driving on a body.
            btVector3 gcom = c.groundBody->body->getCenterOfMassPosition();
            btVector3 point = c.point;
            c.groundBody->extraForce -= applied;
            c.groundBody->extraTorque -= (point - gcom).cross(applied);
            c.groundBody->body->activate(true);
        }
        // A grounded wheel rolls with the ground under it.
        wheel.spinSpeed_ = c.rollSpeed / std::max(1e-3f, wheel.radius);
    }
    for (ColliderRecord* r : b.wheels) {
        auto& wheel = static_cast<WheelCollider&>(*r->collider);
        wheel.rpm_ = wheel.spinSpeed_ * 60.0f / (2.0f * Mathf::PI);
        wheel.spinAngle_ = Mathf::Repeat(wheel.spinAngle_ + wheel.spinSpeed_ * dt * Mathf::Rad2Deg, 360.0f);
    }
    if (!drives) {
        b.extraForce.setZero();
        b.extraTorque.setZero();
    }
    // A parked body whose ground went from under a wheel must fall.
    if (!b.kinematic && !b.onFixedGround && !body.isActive()) {
        body.activate(true);
        KeepAwake(b);
    }
}

}  // namespace sky::detail
