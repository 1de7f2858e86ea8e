/*
 * Casts rays and tests shapes for overlap in the Bullet world, and answers with the engine's own
 * colliders. Both queries bring the world up to date through PrepareQuery, run a Bullet test whose
 * callback filters by collision group, and pass what was hit, with its child index, to Resolve.
 * The index has to travel along because one compound object can stand for several colliders.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace sky::detail {

namespace {
// Longer rays lose too much precision in single floats to be worth casting.
constexpr float kMaxRayLength = 1e6f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap; surfaces that just touch, at 0, still count.
        if (cp.getDistance() > 0) return 0;
        // The probe can be on either side of the pair, so the hit is the side that is not the
        // probe.
        if (w0->getCollisionObject() == probe)
            hits.emplace_back(w1->getCollisionObject(), index1);
        else
            hits.emplace_back(w0->getCollisionObject(), index0);
        return 0;
    }
};
}  // namespace

RayCallback::RayCallback(const btVector3& from, const btVector3& to, int mask, const BodyRecord* s)
    : ClosestRayResultCallback(from, to), skip(s) {
    m_collisionFilterGroup = kQuery;
    m_collisionFilterMask = mask;
    // Bullet's default cast against a convex shape stops centimetres short on
    // a large box (a runway), which a wheel's spring turns into jitter; the
    // GJK cast is exact.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

// Turning the skipped body's objects away here keeps them from becoming the closest hit and hiding
// what lies behind. With skip null no body is left out.
bool RayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    return !skip || OwnerBody(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != skip;
}

// Bullet calls this for hits nearer than the best so far, so the last index stored belongs to the
// closest hit.
btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    // For a compound the shape info carries the child's index.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
}

// The poll marks changed colliders, so it must run before the flush. Passing true also refreshes
// the bounds of triggers riding on bodies, which the broadphase needs to find them.
void WorldImpl::PrepareQuery() {
    PollColliders();
    FlushStructure();
    SyncFromTransforms(true);
}

bool WorldImpl::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, bool hitTriggers) {
    if (!Finite(origin) || !Finite(direction) || direction.sqrMagnitude() < 1e-12f || std::isnan(maxDistance)) {
        if (!warnedBadDirection)
            Log::Warning("Physics.Raycast: origin ({}, {}, {}) and direction ({}, {}, {}) must be finite and the "
                         "direction not zero; the ray hits nothing",
                         origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
        warnedBadDirection = true;
        return false;
    }
    if (!(maxDistance > 0)) return false;
    PrepareQuery();
    // An infinite maxDistance gets this far and becomes the cap, which keeps the end point finite.
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + direction.normalized() * length);
    RayCallback ray(from, to, kSolidGroups | (hitTriggers ? kTriggerGroups : 0));
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    ColliderRecord* r = Resolve(ray.m_collisionObject, ray.childIndex);
    if (!r) return false;
    if (hit) {
        hit->point = FromBt(ray.m_hitPointWorld);
        hit->normal = FromBt(ray.m_hitNormalWorld.safeNormalize());
        // The fraction runs over the capped length, so 0.25 of a 200 unit ray gives 50.
        hit->distance = ray.m_closestHitFraction * length;
        hit->collider = r->collider;
    }
    return true;
}

std::vector<Collider*> WorldImpl::Overlap(btCollisionShape& shape, const btTransform& pose, bool hitTriggers) {
    PrepareQuery();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb;
    cb.probe = &probe;
    cb.m_collisionFilterGroup = kQuery;
    cb.m_collisionFilterMask = kSolidGroups | (hitTriggers ? kTriggerGroups : 0);
    world.contactTest(&probe, cb);
    std::vector<ColliderRecord*> found;
    for (auto& [object, index] : cb.hits)
        if (ColliderRecord* r = Resolve(object, index)) found.push_back(r);
    // One collider can report several contact points. Sorting by id puts its repeats side by side
    // for unique and fixes the order: ids 7, 3, 7 become 3, 7.
    std::sort(found.begin(), found.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderRecord* r : found) out.push_back(r->collider);
    return out;
}

}  // namespace sky::detail
