/*
 * Turns Bullet's contact points into enter, stay and exit hooks on components. CollectContacts
 * must run first: it flattens the manifolds into scratchPoints, sorted by pair key. DispatchStep
 * then merges that list with pairs, the sorted record of contacts already entered, and hands the
 * resulting events to Deliver, which updates pairs and calls the hooks on both sides. Hooks may
 * remove colliders while events are still waiting, so events carry handles and ids, and exits
 * caused by a removal queue in pendingExits.
 */
#include <algorithm>
#include <exception>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace sky::detail {

namespace {
// Solid shapes count as touching this close (or when the step pushed them
// apart): resting contacts hover around zero and must not flicker.
constexpr float kTouchSlop = 0.01f;

// The lower id must come first, or one pair would get two keys. Ids 2 and 5 give (2 << 32) | 5 =
// 8589934597, so keys sort by the lower id, then by the higher.
std::uint64_t PairKey(const ColliderRecord& a, const ColliderRecord& b) {
    return (static_cast<std::uint64_t>(a.id) << 32) | b.id;
}

// Linear velocity plus spin × arm: a spin of 2 about y with the point 3 units along x adds (0, 0,
// -6). It reads the velocities stored before the contact solver ran, since afterwards the impact
// speed is already cancelled. A collider without a body counts as still.
Vector3 PointVelocity(const ColliderRecord* r, const btVector3& at) {
    if (!r || !r->body || !r->body->body) return {};
    const BodyRecord& b = *r->body;
    return FromBt(b.stepVelocity + b.stepAngularVelocity.cross(at - b.body->getCenterOfMassPosition()));
}
}  // namespace

// A body's object is one compound for many colliders, so the child index picks the record; this
// relies on RebuildBody adding shapes in the order of children. An index outside that list gives
// null, which callers must handle.
ColliderRecord* WorldImpl::Resolve(const btCollisionObject* o, int index) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kOwnerCollider) return static_cast<ColliderRecord*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyRecord*>(o->getUserPointer());
        if (index >= 0 && index < static_cast<int>(b->children.size())) return b->children[static_cast<size_t>(index)];
    }
    return nullptr;
}

void WorldImpl::CollectContacts() {
    scratchPoints.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // One side without contact response is enough to make the whole contact a trigger contact.
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // A trigger counts only a real overlap; see kTouchSlop for solids.
        const float limit = trigger ? 0.0f : kTouchSlop;
        // A gap of 0.008 passes for solids but not for a trigger; a gap of 0.02 passes only for
        // solids that received an impulse.
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // A solid point still apart but pushed on this step was met this step:
            // the solver stopped the bodies just short of it.
            if (pt.getDistance() > limit && (trigger || !(pt.getAppliedImpulse() > 0))) continue;
            ColliderRecord* c0 = Resolve(o0, pt.m_index0);
            ColliderRecord* c1 = Resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            PointRec p;
            p.trigger = trigger;
            p.distance = pt.getDistance();
            // Bullet may list the two objects either way round. Ordering by id gives a stable key,
            // and swapping the sides also swaps the points and flips the normal, so it still runs
            // from b towards a.
            if (c0->id < c1->id) {
                p.a = c0;
                p.b = c1;
                p.onA = pt.getPositionWorldOnA();
                p.onB = pt.getPositionWorldOnB();
                p.normal = pt.m_normalWorldOnB;
            } else {
                p.a = c1;
                p.b = c0;
                p.onA = pt.getPositionWorldOnB();
                p.onB = pt.getPositionWorldOnA();
                p.normal = -pt.m_normalWorldOnB;
            }
            p.key = PairKey(*p.a, *p.b);
            scratchPoints.push_back(p);
        }
    }
    // Brings all points of a pair together, even from several manifolds. Being stable, it keeps
    // Bullet's order within a pair, which decides the point used for the impact velocity.
    std::stable_sort(scratchPoints.begin(), scratchPoints.end(),
                     [](const PointRec& x, const PointRec& y) { return x.key < y.key; });
}

// Binary search, so pairs must stay sorted by key. The returned pointer is good only until pairs
// is next changed.
Pair* WorldImpl::FindPair(std::uint64_t key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? &*it : nullptr;
}

// All events are built before the first hook runs, because delivery and the hooks themselves
// change pairs.
void WorldImpl::DispatchStep() {
    std::vector<Event> exits, enters, stays;
    // Ids and handles are copied now because a record may be freed before its event is delivered.
    auto makeEvent = [](Event::Type type, bool trigger, ColliderRecord* a, ColliderRecord* b) {
        Event e;
        e.type = type;
        e.trigger = trigger;
        e.key = PairKey(*a, *b);
        e.a = a->collider;
        e.b = b->collider;
        e.idA = a->id;
        e.idB = b->id;
        e.ha = a->collider;
        e.hb = b->collider;
        return e;
    };

    // Merge last step's entered pairs with this step's touching points, both by key.
    size_t i = 0, j = 0;
    // With entered pairs 10 and 20 and touching points 20, 20 and 30, this exits 10, carries 20 on
    // and enters 30.
    while (i < pairs.size() || j < scratchPoints.size()) {
        // UINT64_MAX marks a list that has run out, so the other list's key is the smaller. No
        // real pair reaches it, as its two ids differ.
        std::uint64_t prevKey = i < pairs.size() ? pairs[i].key : UINT64_MAX;
        std::uint64_t curKey = j < scratchPoints.size() ? scratchPoints[j].key : UINT64_MAX;
        size_t end = j;
        while (end < scratchPoints.size() && scratchPoints[end].key == curKey) ++end;
        if (prevKey < curKey) {
            exits.push_back(makeEvent(Event::Exit, pairs[i].trigger, pairs[i].a, pairs[i].b));
            ++i;
            continue;
        }
        const PointRec& first = scratchPoints[j];
        bool enter = prevKey != curKey;
        if (!enter && pairs[i].trigger != first.trigger) {
            // isTrigger changed under a live contact: the old kind ends, the new begins.
            exits.push_back(makeEvent(Event::Exit, pairs[i].trigger, pairs[i].a, pairs[i].b));
            enter = true;
        }
        if (enter) {
            Event e = makeEvent(Event::Enter, first.trigger, first.a, first.b);
            if (!first.trigger) {
                e.points.assign(scratchPoints.begin() + static_cast<std::ptrdiff_t>(j),
                                scratchPoints.begin() + static_cast<std::ptrdiff_t>(end));
                // The impact velocity of both sides is taken at one place, midway between the
                // surfaces at the pair's first point.
                btVector3 at = (first.onA + first.onB) * 0.5f;
                e.velocityA = PointVelocity(first.a, at);
                e.velocityB = PointVelocity(first.b, at);
            }
            enters.push_back(std::move(e));
        } else if (first.trigger) {
            // Only triggers get stay events; a solid contact that goes on produces nothing.
            stays.push_back(makeEvent(Event::Stay, true, first.a, first.b));
        }
        // This also steps past a pair whose trigger kind changed, as its exit is already queued.
        if (prevKey == curKey) ++i;
        j = end;
    }

    // While this is above zero DrainPending returns at once, so a removal made inside a hook does
    // not start a nested delivery.
    ++dispatching;
    // Exits go first so that a pair that changed kind leaves pairs before its enter inserts the
    // same key again.
    for (auto* list : {&exits, &enters, &stays})
        for (Event& e : *list) {
            Deliver(e);
            while (!pendingExits.empty()) {
                // Moved out and erased before delivery, because the hooks may append to
                // pendingExits and reallocate it.
                Event x = std::move(pendingExits.front());
                pendingExits.erase(pendingExits.begin());
                Deliver(x);
            }
        }
    --dispatching;
}

// Must run while the record is still whole, as the events copy its id and collider. The pairs
// leave the list here, so fromRemoval tells Deliver not to look for them.
void WorldImpl::QueueRemovalExits(ColliderRecord& r) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->a != &r && it->b != &r) {
            ++it;
            continue;
        }
        Event e;
        e.type = Event::Exit;
        e.trigger = it->trigger;
        e.fromRemoval = true;
        e.key = it->key;
        e.a = it->a->collider;
        e.b = it->b->collider;
        e.idA = it->a->id;
        e.idB = it->b->id;
        e.ha = e.a;
        e.hb = e.b;
        pendingExits.push_back(std::move(e));
        it = pairs.erase(it);
    }
}

// Holding the counter up makes removals inside these hooks only append to the queue this loop is
// working through.
void WorldImpl::DrainPending() {
    if (dispatching > 0) return;  // the dispatch loop picks them up after the current hook
    ++dispatching;
    while (!pendingExits.empty()) {
        Event x = std::move(pendingExits.front());
        pendingExits.erase(pendingExits.begin());
        Deliver(x);
    }
    --dispatching;
}

// Checks the event against the present state, since earlier hooks may have outdated it. It updates
// pairs before calling hooks, so a hook that removes a collider on enter finds the pair there and
// queues its exit.
void WorldImpl::Deliver(Event& e) {
    Collider* a = e.ha.get();
    Collider* b = e.hb.get();
    if (!a || !b) return;
    // The id is compared as well because a collider removed and added again has a new record under
    // a new id.
    auto registered = [](Collider* c, std::uint32_t id) { return c->record_ && c->record_->id == id; };
    switch (e.type) {
        case Event::Enter: {
            if (!registered(a, e.idA) || !registered(b, e.idB)) return;  // left during this dispatch
            auto it = std::lower_bound(pairs.begin(), pairs.end(), e.key,
                                       [](const Pair& p, std::uint64_t k) { return p.key < k; });
            pairs.insert(it, Pair{e.key, a->record_, b->record_, e.trigger});
            break;
        }
        case Event::Stay:
            if (!FindPair(e.key)) return;
            break;
        case Event::Exit:
            if (!e.fromRemoval) {
                Pair* p = FindPair(e.key);
                if (!p) return;  // a removal during this dispatch already ended it
                pairs.erase(pairs.begin() + (p - pairs.data()));
            }
            break;
    }
    // The first side's hooks may destroy either collider, so both are checked again before the
    // other side hears of it.
    DeliverSide(*a, *b, e, true);
    if (e.ha.alive() && e.hb.alive()) DeliverSide(*b, *a, e, false);
}

void WorldImpl::DeliverSide(Collider& self, Collider& other, const Event& e, bool sideA) {
    Entity* own = &self.entity();
    Rigidbody* rb = self.attachedRigidbody();
    Entity* bodyEntity = rb ? &rb->entity() : nullptr;
    // The second target stays empty when the body sits on the collider's own entity, or its hooks
    // would run twice.
    Handle<Entity> targets[2] = {own, bodyEntity != own ? bodyEntity : nullptr};

    Collision collision;
    if (!e.trigger) {
        collision.collider = &other;
        collision.entity = &other.entity();
        collision.rigidbody = other.attachedRigidbody();
        collision.thisCollider = &self;
        if (e.type == Event::Enter) {
            // Own velocity minus the other's: a box falling at (0, -3, 0) onto still ground sees
            // (0, -3, 0), and the ground sees (0, 3, 0).
            collision.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
            for (const PointRec& p : e.points) {
                ContactPoint cp;
                cp.point = FromBt((p.onA + p.onB) * 0.5f);
                // The stored normal points towards side a, so flipping it for b makes it point
                // towards the receiver on both sides.
                cp.normal = sideA ? FromBt(p.normal) : -FromBt(p.normal);
                cp.separation = p.distance;
                cp.thisCollider = &self;
                cp.otherCollider = &other;
                collision.contacts.push_back(cp);
            }
        }
    }

    // Hooks may add or destroy components, so the loop walks a snapshot of handles and checks each
    // one again just before its call.
    std::vector<Handle<Component>> comps;
    for (Handle<Entity>& target : targets) {
        Entity* ent = target.get();
        if (!ent || ent->destroyRequested() || !ent->activeInHierarchy()) continue;
        comps.clear();
        for (auto& c : ent->components()) comps.emplace_back(c.get());
        for (Handle<Component>& hc : comps) {
            if (!e.ha.alive() || !e.hb.alive()) return;
            Component* c = hc.get();
            if (!c || c->destroyRequested() || !target.alive() || !ent->activeInHierarchy()) continue;
            try {
                if (e.trigger) {
                    if (e.type == Event::Enter) c->OnTriggerEnter(other);
                    else if (e.type == Event::Stay) c->OnTriggerStay(other);
                    else c->OnTriggerExit(other);
                } else {
                    Collision copy = collision;  // a hook may scribble on it; the next one sees the original
                    if (e.type == Event::Enter) c->OnCollisionEnter(copy);
                    else if (e.type == Event::Exit) c->OnCollisionExit(copy);
                }
            } catch (const std::exception& ex) {
                // A std::exception from one component is logged and the remaining components still
                // get their call.
                Log::Error("{} on '{}' threw in a contact hook: {}", c->TypeName(), ent->Path(), ex.what());
            }
        }
    }
}

}  // namespace sky::detail
