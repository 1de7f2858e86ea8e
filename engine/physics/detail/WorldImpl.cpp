/*
 * Keeps Bullet's world in step with the engine's rigid bodies and colliders. Adding a component
 * only creates a record and sets structureDirty; FlushStructure later finds each collider's body,
 * gives it a role through Attach and then rebuilds the bodies that changed. Removal takes effect
 * at once, and colliders that lose their body wait as Pending for the next pass. Smaller edits to
 * a body's fields go through SyncBodyFields, which compares them with what Bullet was last told.
 * Records are owned here, while components and Bullet objects hold plain pointers to them.
 */
#include "engine/physics/detail/WorldImpl.hpp"

#include <algorithm>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelCollider.hpp"

namespace sky::detail {

namespace {
// Bullet multiplies the two sides' friction; 0.775² ≈ 0.6, a dry, everyday grip.
constexpr float kFriction = 0.775f;
}  // namespace

// Null for fixed colliders and fixed triggers, whose records have no body.
BodyRecord* OwnerBody(const btCollisionObject* o) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kOwnerBody) return static_cast<BodyRecord*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnerCollider) return static_cast<ColliderRecord*>(o->getUserPointer())->body;
    return nullptr;
}

// Both masks must agree, then pairs within one body are refused, such as its compound against its
// own trigger. The null test matters: two objects without a body would otherwise compare equal and
// be refused as one.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    const BodyRecord* b0 = OwnerBody(static_cast<const btCollisionObject*>(p0->m_clientObject));
    return b0 == nullptr || b0 != OwnerBody(static_cast<const btCollisionObject*>(p1->m_clientObject));
}

WorldImpl::WorldImpl() {
    world.setGravity(gravity);
    // The final true asks for the callback before each internal step rather than after it.
    world.setInternalTickCallback(&WorldImpl::PreTick, this, true);
    // Fixed objects keep their bounds until we move them (updateSingleAabb).
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

WorldImpl::~WorldImpl() {
    ForgetAll();
    // The filter member is destroyed before the broadphase, so the pair cache must let go of it
    // here.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

// Objects leave the world before the records that own them are freed. Clearing record_ makes a
// later RemoveBody or RemoveCollider return at once. Open contacts are dropped without exit hooks.
void WorldImpl::ForgetAll() {
    for (auto& r : colliders) {
        if (r->object) world.removeCollisionObject(r->object.get());
        r->collider->record_ = nullptr;
        r->collider->world_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rb->record_ = nullptr;
        b->rb->world_ = nullptr;
    }
    pairs.clear();
    pendingExits.clear();
    colliders.clear();
    bodies.clear();
    bodyByEntity.clear();
}

// ---------------------------------------------------------------- registration

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.record_) return;
    // The ignored component keeps a null record_, so removing it later does nothing to the first
    // one.
    if (bodyByEntity.count(&rb.entity())) {
        Log::Warning("'{}' already has a Rigidbody; the second one is ignored", rb.entity().Path());
        return;
    }
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = &rb;
    rb.record_ = rec.get();
    bodyByEntity[&rb.entity()] = rec.get();
    bodies.push_back(std::move(rec));
    structureDirty = true;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    if (b->body) {
        // Saved on the component so that RebuildBody can give the motion back if the body is added
        // again.
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    // Its colliders go back to the structure pass: static, or on a body further up.
    for (auto* list : {&b->children, &b->triggers, &b->wheels}) {
        // Detach erases from the very list being walked, hence the copy.
        auto copy = *list;
        for (ColliderRecord* r : copy) Detach(*r);
    }
    if (b->inWorld) {
        // Waking must come before removal, which discards the contacts it looks through.
        WakeTouching(b->body.get());
        world.removeRigidBody(b->body.get());
    }
    bodyByEntity.erase(&rb.entity());
    rb.record_ = nullptr;
    // This frees the record along with its Bullet body and compound, so b must not be used
    // afterwards.
    std::erase_if(bodies, [b](const std::unique_ptr<BodyRecord>& p) { return p.get() == b; });
    structureDirty = true;
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->transform = &c.transform();
    // Ids only go up, so appending keeps colliders in id order, which the search in RemoveCollider
    // needs.
    rec->id = nextId++;
    c.record_ = rec.get();
    colliders.push_back(std::move(rec));
    structureDirty = true;
}

// The order matters: exits are queued while the record is intact, then the shape leaves the world,
// then the record is freed. Hooks run last because they may add or remove colliders themselves and
// must find the lists consistent.
void WorldImpl::RemoveCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    QueueRemovalExits(*r);
    if (r->role != Role::Pending) Detach(*r);
    c.record_ = nullptr;
    auto it = std::lower_bound(colliders.begin(), colliders.end(), r->id,
                               [](const std::unique_ptr<ColliderRecord>& p, std::uint32_t id) { return p->id < id; });
    if (it != colliders.end() && it->get() == r) colliders.erase(it);
    structureDirty = true;
    DrainPending();
}

// ---------------------------------------------------------------- structure

BodyRecord* WorldImpl::ResolveBody(const Entity& e) const {
    if (bodyByEntity.empty()) return nullptr;
    // The nearest body wins, starting with the entity itself: with bodies on both a root and its
    // arm, a collider below the arm belongs to the arm.
    for (const Entity* x = &e; x; x = x->parent()) {
        auto it = bodyByEntity.find(x);
        if (it != bodyByEntity.end()) return it->second;
    }
    return nullptr;
}

void WorldImpl::FlushStructure() {
    if (!structureDirty) return;
    for (auto& rp : colliders) {
        ColliderRecord& r = *rp;
        BodyRecord* b = ResolveBody(r.collider->entity());
        // A collider that is already attached, unedited and still under the same body keeps its
        // Bullet objects.
        if (r.role != Role::Pending && !r.rebuild && b == r.body) continue;
        if (r.role != Role::Pending) Detach(r);
        Attach(r, b);
    }
    // Bodies wait until all colliders are placed, so one that gained ten shapes is rebuilt once.
    for (auto& b : bodies)
        if (b->rebuild) RebuildBody(*b);
    // Cleared last, because Detach sets it again during the pass.
    structureDirty = false;
}

// Picks the role by elimination: wheels, then concave shapes under a body, then shapes that could
// not be built, then solid children. What remains gets a Bullet object of its own. The record must
// be Pending on entry, as nothing from an earlier role is undone here.
void WorldImpl::Attach(ColliderRecord& r, BodyRecord* b) {
    Collider& c = *r.collider;
    r.body = b;
    r.rebuild = false;
    r.key = KeyOf(c);
    const bool concave = c.kind() == Collider::Kind::Mesh || c.kind() == Collider::Kind::HeightField;

    if (c.kind() == Collider::Kind::Wheel) {
        if (b) {
            r.role = Role::Wheel;
            b->wheels.push_back(&r);
        } else {
            r.role = Role::Inert;
            if (!r.warned)
                Log::Warning("WheelCollider on '{}' has no Rigidbody on its entity or above it; it does nothing",
                             c.entity().Path());
            r.warned = true;
        }
        return;
    }
    if (concave && b) {
        r.role = Role::Inert;
        if (!r.warned)
            Log::Warning("{} on '{}' sits under the Rigidbody of '{}': triangle meshes and height fields only "
                         "work as static colliders, so it is left out",
                         c.TypeName(), c.entity().Path(), b->rb->entity().Path());
        r.warned = true;
        return;
    }
    if (!BuildShape(r)) {
        r.role = Role::Inert;
        return;
    }
    // A solid under a body gets no object here; RebuildBody adds its shape to the compound.
    // Triggers cannot join it, since contact response is switched off per object, not per child
    // shape.
    if (b && !r.key.trigger) {
        r.role = Role::Child;
        b->children.push_back(&r);
        b->rebuild = true;
        return;
    }

    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    o.setUserPointer(&r);
    o.setUserIndex(kOwnerCollider);
    o.setFriction(kFriction);
    int group = kStaticSolid;
    int mask = kDynamic | kBodyTrigger | kQuery;
    if (r.key.trigger) {
        r.role = Role::Trigger;
        o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                            (b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        group = b ? kBodyTrigger : kStaticTrigger;
        // A trigger on a body meets all solids and triggers. A fixed one leaves out static solids
        // and other fixed triggers, as neither side of such a pair moves.
        mask = b ? (kSolidGroups | kTriggerGroups | kQuery) : (kDynamic | kKinematic | kBodyTrigger | kQuery);
        if (b) b->triggers.push_back(&r);
    } else {
        r.role = Role::Static;
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    const Transform& t = *r.transform;
    r.seenPosition = t.position();
    r.seenRotation = t.rotation();
    r.seenChange = t.chainChange();
    // Read from the right: shape frame to entity frame, then to the world. It is set before the
    // object is added, because adding computes the bounds from it.
    o.setWorldTransform(ToBt(r.seenPosition, r.seenRotation) * r.offset);
    // A following trigger is moved every step; fixed ones sleep, so the step
    // neither refreshes their bounds nor pairs two of them.
    o.forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(&o, group, mask);
}

// Undoes Attach and leaves the record Pending, ready for another role. It does not touch pairs, so
// contacts that should end with an exit hook are queued beforehand.
void WorldImpl::Detach(ColliderRecord& r) {
    switch (r.role) {
        case Role::Child:
            std::erase(r.body->children, &r);
            // The compound holds a bare pointer to the shape, which is freed further down.
            if (r.body->compound && r.shape) r.body->compound->removeChildShape(r.shape.get());
            r.body->rebuild = true;
            structureDirty = true;
            break;
        case Role::Trigger:
            world.removeCollisionObject(r.object.get());
            if (r.body) std::erase(r.body->triggers, &r);
            break;
        case Role::Static:
            WakeTouching(r.object.get());
            world.removeCollisionObject(r.object.get());
            break;
        case Role::Wheel: {
            std::erase(r.body->wheels, &r);
            auto& w = static_cast<WheelCollider&>(*r.collider);
            // Makes the wheel read as airborne and drops the collider pointer held in its last
            // hit.
            w.grounded_ = false;
            w.hit_ = {};
            break;
        }
        case Role::Pending:
        case Role::Inert:
            break;
    }
    // Users go before what they use: the object points at the shape, and the shape may read the
    // mesh or height data.
    r.object.reset();
    r.shape.reset();
    r.meshInterface.reset();
    r.meshVertices.clear();
    r.meshIndices.clear();
    r.heightData.clear();
    r.role = Role::Pending;
    r.body = nullptr;
    r.childIndex = -1;
}

// Whatever rests on a shape that goes away must not sleep on in mid-air.
void WorldImpl::WakeTouching(const btCollisionObject* o) {
    // Works from the current manifolds, so it must run before the object leaves the world.
    // activate() without force leaves static and kinematic objects as they are.
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() == o) const_cast<btCollisionObject*>(m->getBody1())->activate();
        if (m->getBody1() == o) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

void WorldImpl::ChainPose(const ColliderRecord& r, Vector3& p, Quaternion& q) const {
    const Entity* top = &r.body->rb->entity();
    p = Vector3::zero();
    q = Quaternion::identity();
    // Climbs to just below the body, applying each level's scale, rotation and position. A
    // collider at (1, 0, 0) under a parent at (0, 3, 0) with scale 2 ends at (2, 3, 0). On the
    // body's own entity the loop does not run and the pose stays zero.
    for (const Entity* e = &r.collider->entity(); e && e != top; e = e->parent()) {
        const Transform& t = e->transform();
        p = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), p);
        q = t.localRotation() * q;
    }
    // The loop stops before the body's entity, so its scale is applied here; scale 2 turns (2, 3,
    // 0) into (4, 6, 0).
    p = Vector3::Scale(r.body->scale, p);
}

// Bullet turns a body about its origin, so after the chain the shape is shifted to put the centre
// of mass there.
btTransform WorldImpl::ChildInBody(const ColliderRecord& r, const BodyRecord& b) const {
    btTransform chain(ToBt(r.chainRotation), ToBt(r.chainPosition));
    btTransform shift(btQuaternion::getIdentity(), ToBt(-b.centerOfMass));
    return shift * chain * r.offset;
}

// Takes the body out of the world, renews everything derived from its colliders and fields, and
// adds it back. The btRigidBody itself is kept once made, so its velocity carries over.
void WorldImpl::RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    if (b.inWorld) {
        WakeTouching(b.body.get());
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // Attach appends, so a collider attached again would land at the end; sorting makes the
    // compound order depend on ids alone.
    std::sort(b.children.begin(), b.children.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
    Vector3 s = rb.transform().lossyScale();
    b.scale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};

    // Centre of mass: pinned, or the volume-weighted centre of the solid colliders.
    Vector3 weighted{};
    float volume = 0;
    for (ColliderRecord* r : b.children) {
        ChainPose(*r, r->chainPosition, r->chainRotation);
        btTransform chain(ToBt(r->chainRotation), ToBt(r->chainPosition));
        weighted += FromBt((chain * r->offset).getOrigin()) * r->volume;
        volume += r->volume;
    }
    // A volume of 1 at x = 0 and one of 3 at x = 4 put the centre at 12 / 4 = 3. Without any
    // volume it falls back to the entity's origin.
    b.centerOfMass = rb.centerOfMassSet_ ? rb.centerOfMass_ : (volume > 0 ? weighted / volume : Vector3::zero());

    std::unique_ptr<btCompoundShape> compound;
    if (!b.children.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (size_t i = 0; i < b.children.size(); ++i) {
            b.children[i]->childIndex = static_cast<int>(i);
            compound->addChildShape(ChildInBody(*b.children[i], b), b.children[i]->shape.get());
        }
    }
    btCollisionShape* shape = compound ? static_cast<btCollisionShape*>(compound.get()) : &emptyShape;
    bool created = false;
    if (!b.body) {
        // The mass of 1 is a placeholder until UpdateMass sets the real one.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kOwnerBody);
        created = true;
    } else {
        b.body->setCollisionShape(shape);
    }
    // The old compound is freed here, once the body already points at the new shape.
    b.compound = std::move(compound);

    btRigidBody& body = *b.body;
    body.setFriction(kFriction);
    body.setRestitution(0);
    body.setDamping(0, 0);  // drag is ours (Integrate)
    // How far a step may carry the body before SweepFastBodies checks the way.
    b.ccdRadius = 0;
    if (b.compound) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        // A box of 2 × 0.4 × 1 gives 0.2; very thin bodies are held at 0.05.
        b.ccdRadius = std::max(0.05f, static_cast<float>(std::min({half.x(), half.y(), half.z()})));
    }
    // Per-body gravity only, and no gyroscopic term: an arcade body turns the way it is pushed.
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setCollisionFlags(flags);
    // Must be set before SyncBodyFields, which would otherwise see a changed isKinematic and call
    // this method again without end.
    b.kinematic = rb.isKinematic;
    UpdateMass(b);
    b.constraints = 0xff;  // forces SyncBodyFields to set the factors
    SyncBodyFields(b);
    PlaceBody(b);
    if (created) {
        // Only a new body takes the component's stored velocity; an existing one already has its
        // own.
        body.setLinearVelocity(ToBt(rb.velocity_));
        body.setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    int group = b.kinematic ? kKinematic : kDynamic;
    int mask = b.kinematic ? (kDynamic | kTriggerGroups | kQuery) : (kSolidGroups | kTriggerGroups | kQuery);
    if (!b.compound) mask = 0;  // nothing to touch with
    world.addRigidBody(&body, group, mask);
    b.inWorld = true;
    b.rebuild = false;
    bool noSleep = b.kinematic || !b.wheels.empty();
    // forceActivationState is needed because the plain setter does not leave DISABLE_DEACTIVATION.
    body.forceActivationState(noSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    if (rb.sleepRequested_ && !noSleep) {
        body.forceActivationState(ISLAND_SLEEPING);
        body.setLinearVelocity({0, 0, 0});
        body.setAngularVelocity({0, 0, 0});
    }
    // Cleared even when the body may not sleep, so an old request cannot take effect at a later
    // rebuild.
    rb.sleepRequested_ = false;
}

void WorldImpl::UpdateMass(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Stores the value as given, not the corrected one, so an unchanged mass of 0 does not look
    // like a new edit at every sync.
    b.mass = rb.mass;
    float m = rb.mass;
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(m > 0)) {
        if (!b.warnedMass)
            Log::Warning("Rigidbody on '{}': mass must be above 0, got {}; using 0.0001", rb.entity().Path(), rb.mass);
        b.warnedMass = true;
        m = 1e-4f;
    }
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Mass 0 marks a body static; a kinematic one must stay in the moving list.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(m / 6, m / 6, m / 6);  // a unit cube, when there is no shape to go by
        if (b.compound) b.compound->calculateLocalInertia(m, inertia);
        // Bullet reads zero inertia as an axis that cannot turn, so each axis gets a small floor:
        // 0.001 for a mass of 10.
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], m * 1e-4f);
        body.setMassProps(m, inertia);
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    body.updateInertiaTensor();
    b.gravity = rb.useGravity;
    // Set after the mass, because Bullet turns this acceleration into a force with it.
    body.setGravity(rb.useGravity && !b.kinematic ? gravity : btVector3(0, 0, 0));
}

void WorldImpl::PlaceBody(BodyRecord& b) {
    const Transform& t = b.rb->transform();
    b.seenPosition = t.position();
    b.seenRotation = t.rotation();
    // Bullet's pose is that of the centre of mass. With the centre at (0, 1, 0) and the entity at
    // (5, 0, 0) turned 90° about z, the body goes to (4, 0, 0).
    btTransform pose(ToBt(b.seenRotation), ToBt(b.seenPosition + b.seenRotation * b.centerOfMass));
    if (b.kinematic && b.inWorld) {
        // Bullet derives a kinematic body's velocity from how far it moved.
        b.body->setWorldTransform(pose);
    } else {
        // Unlike the plain setter, this also turns the inertia tensor to the new rotation.
        b.body->setCenterOfMassTransform(pose);
    }
    // Bounds of sleeping objects are not refreshed by the step, so a moved body would otherwise be
    // looked for in its old place.
    if (b.inWorld) world.updateSingleAabb(b.body.get());
}

void WorldImpl::SyncBodyFields(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic != b.kinematic) {
        // Group and mask are fixed when a body is added, so this change needs a full rebuild,
        // which calls back here for the remaining fields.
        RebuildBody(b);
        return;
    }
    if (rb.mass != b.mass) UpdateMass(b);
    if (rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        body.setGravity(rb.useGravity && !b.kinematic ? gravity : btVector3(0, 0, 0));
        // A sleeping body would not notice the new gravity and would stay where it is.
        body.activate(true);
    }
    auto c = static_cast<std::uint8_t>(rb.constraints);
    if (c != b.constraints) {
        b.constraints = c;
        // A set bit gives factor 0, which cancels motion on that axis: freezing only Y makes the
        // linear factor (1, 0, 1).
        auto free = [c](RigidbodyConstraints f) {
            return (c & static_cast<std::uint8_t>(f)) ? btScalar(0) : btScalar(1);
        };
        body.setLinearFactor({free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                              free(RigidbodyConstraints::FreezePositionZ)});
        body.setAngularFactor({free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                               free(RigidbodyConstraints::FreezeRotationZ)});
    }
    if (b.inWorld) {
        bool noSleep = b.kinematic || !b.wheels.empty();
        int state = body.getActivationState();
        // A parked body on wheels sleeps until something wakes it.
        bool parked = !b.kinematic && !b.wheels.empty() && state == ISLAND_SLEEPING;
        if (noSleep && state != DISABLE_DEACTIVATION && !parked) body.forceActivationState(DISABLE_DEACTIVATION);
        // A body that has lost its last wheel may fall asleep again.
        if (!noSleep && state == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
}

}  // namespace sky::detail
