/*
 * Destroys in two stages. Request only records weak handles and a due time; Process later runs
 * DestroyNow on those that are due, clears dead components from the lifecycle lists and frees dead
 * entities. DestroyNow sets dead_ before it calls a hook, so a repeated request or an activation
 * check passes the object over.
 */
#include "engine/core/detail/DestroyQueue.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/detail/Lifecycle.hpp"
#include "engine/core/detail/Scheduler.hpp"
#include "engine/core/detail/TimeSlack.hpp"

namespace sky::detail {

void DestroyQueue::Request(Entity* e, Component* c, float delay) {
    if (c && c->isTransform_) {
        Log::Error("a Transform cannot be destroyed; destroy its entity '{}' instead", c->entity().Path());
        return;
    }
    Object* o = e ? static_cast<Object*>(e) : static_cast<Object*>(c);
    // A delayed request leaves the flag unset until DestroyNow runs.
    if (delay <= 0) o->destroyRequested_ = true;
    requests_.push_back({Handle<Entity>(e), Handle<Component>(c), Time::timeAsDouble + std::max(0.0f, delay)});
}

void DestroyQueue::Process() {
    if (requests_.empty()) return;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& d : requests_) (Time::timeAsDouble + kTimeSlack >= d.due ? due : later).push_back(std::move(d));
    // Stored before any hook runs, so a destroy requested from OnDestroy joins this list and waits
    // for the next Process.
    requests_ = std::move(later);
    for (auto& d : due) {
        if (Entity* e = d.entity.get()) {
            if (!e->dead_) DestroyNow(*e);
        } else if (Component* c = d.component.get()) {
            if (!c->dead_) DestroyNow(*c);
        }
    }
    // Must come before the entities are freed, because it reads dead_ through raw pointers to
    // their components.
    lifecycle_.ForgetDead();
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->dead_; });
}

void DestroyQueue::DestroyNow(Component& c) {
    c.dead_ = true;
    c.destroyRequested_ = true;
    if (c.enableNotified_) lifecycle_.Disable(c);
    if (c.awoken_) c.OnDestroy();
    scheduler_.StopAll(c);
    scheduler_.CancelInvokes(c, {}, true);
    Entity& e = *c.entity_;
    // The lifecycle lists hold raw pointers, so they must let go before the erase below.
    lifecycle_.Forget(c);
    for (auto it = e.components_.begin(); it != e.components_.end(); ++it)
        if (it->get() == &c) {
            e.components_.erase(it);
            break;
        }
}

void DestroyQueue::DestroyNow(Entity& root) {
    std::vector<Entity*> subtree;
    std::vector<Entity*> stack{&root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        if (e->dead_) continue;
        subtree.push_back(e);
        // Pushed in reverse so the first child is popped first: a root with A (child A1) and B
        // gives root, A, A1, B.
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(*it);
    }
    for (Entity* e : subtree) {
        e->dead_ = true;
        e->destroyRequested_ = true;
        for (auto& c : e->components_) c->dead_ = c->destroyRequested_ = true;
    }
    // A separate pass, so that OnDisable has gone through the whole subtree before its first
    // OnDestroy.
    for (Entity* e : subtree)
        for (auto& c : e->components_)
            if (!c->isTransform_ && c->enableNotified_) lifecycle_.Disable(*c);
    for (Entity* e : subtree)
        for (auto& c : e->components_) {
            if (c->isTransform_) continue;
            if (c->awoken_) c->OnDestroy();
            scheduler_.StopAll(*c);
            scheduler_.CancelInvokes(*c, {}, true);
        }
    if (root.parent_) std::erase(root.parent_->children_, &root);
    root.parent_ = nullptr;
    // Freed in Process (or at shutdown), after every hook has run.
}

}  // namespace sky::detail
