/*
 * Wraps the simulation held in WorldImpl. Steps and raycasts pass straight through, while the
 * overlap queries first check their sizes and build a temporary Bullet shape. Gravity is kept in
 * WorldImpl and also copied into the Bullet world and each built body, so SetGravity has to update
 * all three.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace sky {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}

// Defined here because unique_ptr needs the complete WorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnFixedStep(float dt) { impl_->Step(dt); }

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, bool hitTriggers) {
    return impl_->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, bool hitTriggers) {
    // The negated test turns away NaN as well as negative radii.
    if (!(radius >= 0)) {
        Log::Warning("Physics.OverlapSphere: radius must not be negative, got {}", radius);
        return {};
    }
    // A zero radius is raised to a tiny one, so a point query still has a shape with some extent.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return impl_->Overlap(sphere, detail::ToBt(center, Quaternion::identity()), hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                                bool hitTriggers) {
    if (!(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0)) {
        Log::Warning("Physics.OverlapBox: half extents must not be negative, got ({}, {}, {})", halfExtents.x,
                     halfExtents.y, halfExtents.z);
        return {};
    }
    Vector3 half = Vector3::Max(halfExtents, {1e-4f, 1e-4f, 1e-4f});
    btBoxShape box(detail::ToBt(half));
    // Keeps the collision margin within a fifth of the thinnest half extent: half extents (1, 0.1,
    // 2) give 0.02 in place of 0.04.
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return impl_->Overlap(box, detail::ToBt(center, rotation.normalized()), hitTriggers);
}

Vector3 PhysicsWorld::gravity() const { return detail::FromBt(impl_->gravity); }

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = detail::ToBt(g);
    // Bullet hands this gravity on to its active bodies, so the loop has to come afterwards to put
    // zero back on those without gravity and on kinematic ones.
    impl_->world.setGravity(impl_->gravity);
    for (auto& b : impl_->bodies)
        if (b->body) {
            b->body->setGravity(b->gravity && !b->kinematic ? impl_->gravity : btVector3(0, 0, 0));
            // A sleeping body is not integrated and would otherwise stay put under the new
            // gravity.
            b->body->activate(true);
        }
}

// Counts records, including those whose Bullet body is not built yet.
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::contactPairCount() const { return static_cast<int>(impl_->pairs.size()); }

}  // namespace sky
