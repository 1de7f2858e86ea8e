/*
 * Carries components through Awake, OnEnable, Start, the per-frame calls and OnDisable. Added,
 * EnabledChanged and ActivationChanged wake and enable at once, or queue that work while a batch
 * is open. Enable queues the first Start, RunPendingStarts delivers it, and the three update walks
 * skip a component until then. Flags on the component (awoken_, enableNotified_, started_) change
 * before the matching hook is called, so a hook that causes further changes does not set itself
 * off again.
 */
#include "engine/core/detail/Lifecycle.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/detail/Scheduler.hpp"

namespace sky::detail {

void Lifecycle::Added(Component& c) {
    if (c.isTransform_) return;
    behaviours_.push_back(&c);
    if (batchDepth_ > 0) {
        batchPending_.push_back(&c);
        return;
    }
    if (!c.entity_->activeInHierarchy_) return;  // wakes at its first activation
    Wake(c);
    // Checked afresh because Awake may have disabled, deactivated or destroyed the component, or
    // already caused its OnEnable.
    if (c.enabled_ && c.entity_->activeInHierarchy_ && !c.enableNotified_ && !c.dead_) Enable(c);
}

void Lifecycle::EnabledChanged(Component& c, bool on) {
    if (batchDepth_ > 0) {
        // May queue a component twice; the flag checks in EndBatch make the second entry do
        // nothing.
        if (on) batchPending_.push_back(&c);
        else if (c.enableNotified_) Disable(c);
        return;
    }
    // Before Awake no hook is sent; the code that wakes the component reads enabled_ then.
    if (!c.entity_->activeInHierarchy() || !c.awoken_) return;
    if (on && !c.enableNotified_) Enable(c);
    if (!on && c.enableNotified_) Disable(c);
}

void Lifecycle::Wake(Component& c) {
    c.awoken_ = true;
    c.Awake();
}

void Lifecycle::Enable(Component& c) {
    c.enableNotified_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void Lifecycle::Disable(Component& c) {
    c.enableNotified_ = false;
    c.OnDisable();
}

void Lifecycle::EndBatch() {
    // Only the outermost call goes on: at depth 2 the first call drops it to 1 and returns. With
    // no batch open nothing happens.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Component*> pending;
    // Swapped out so that a batch opened by a hook fills a fresh list, not the one being walked.
    pending.swap(batchPending_);
    for (Component* c : pending) {
        if (c->dead_ || !c->entity_->activeInHierarchy_) continue;
        if (!c->awoken_) Wake(*c);
        if (c->enabled_ && c->entity_->activeInHierarchy_ && !c->enableNotified_ && !c->dead_) Enable(*c);
    }
}

void Lifecycle::RefreshActive(Entity& e, bool parentActive, std::vector<Entity*>& becameActive,
                              std::vector<Entity*>& becameInactive) {
    // ActivationChanged calls hooks only after the whole subtree has its new flags. An entity with
    // activeSelf_ off stays inactive under an active parent, and so does everything below it.
    bool now = parentActive && e.activeSelf_;
    if (now != e.activeInHierarchy_) {
        e.activeInHierarchy_ = now;
        (now ? becameActive : becameInactive).push_back(&e);
    }
    for (Entity* c : e.children_) RefreshActive(*c, now, becameActive, becameInactive);
}

void Lifecycle::ActivationChanged(Entity& root) {
    std::vector<Entity*> on, off;
    RefreshActive(root, root.parent_ ? root.parent_->activeInHierarchy_ : true, on, off);
    for (Entity* e : off)
        for (auto& c : e->components_) {
            if (c->isTransform_) continue;
            if (c->enableNotified_) Disable(*c);
            // Deactivation stops routines, those of disabled components included; Disable by
            // itself does not.
            scheduler_.StopAll(*c);
        }
    for (Entity* e : on) {
        // Copy: an Awake may add components to this very entity.
        std::vector<Component*> comps;
        for (auto& c : e->components_)
            if (!c->isTransform_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (batchDepth_ > 0) {
                batchPending_.push_back(c);
                continue;
            }
            if (c->dead_ || !e->activeInHierarchy_) continue;
            if (!c->awoken_) Wake(*c);
            if (c->enabled_ && e->activeInHierarchy_ && !c->enableNotified_ && !c->dead_) Enable(*c);
        }
    }
}

void Lifecycle::RunPendingStarts() {
    // Repeats until the queue is empty, so a component first enabled during a Start gets its own
    // Start in this same call.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            c->startQueued_ = false;
            if (c->dead_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again at its next OnEnable
            c->started_ = true;
            c->Start();
        }
    }
}

// The three walks read the list's length once: a component added during a
// walk gets its first call in the next one.
void Lifecycle::FixedUpdate() {
    // Indexed because a hook that adds a component may reallocate the list.
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (!(c->unusedHooks_ & Component::kFixedHook) && c->started_ && c->enabled_ && !c->dead_ &&
            c->entity_->activeInHierarchy_)
            c->FixedUpdate();
    }
}

void Lifecycle::Update() {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (!(c->unusedHooks_ & Component::kUpdateHook) && c->started_ && c->enabled_ && !c->dead_ &&
            c->entity_->activeInHierarchy_)
            c->Update();
    }
}

void Lifecycle::LateUpdate() {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (!(c->unusedHooks_ & Component::kLateHook) && c->started_ && c->enabled_ && !c->dead_ &&
            c->entity_->activeInHierarchy_)
            c->LateUpdate();
    }
}

void Lifecycle::SendApplicationPause(bool paused) {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        // Tests neither started_ nor enabled_, so a disabled component hears of it too once it is
        // awake.
        if (c->awoken_ && !c->dead_ && c->entity_->activeInHierarchy_) c->OnApplicationPause(paused);
    }
}

void Lifecycle::SendApplicationQuit() {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (c->awoken_ && !c->dead_ && c->entity_->activeInHierarchy_) c->OnApplicationQuit();
    }
}

// Shortens the list while a walk keeps the length it read at its start, so this must not run from
// inside one.
void Lifecycle::Forget(Component& c) {
    std::erase(behaviours_, &c);
    std::erase(pendingStart_, &c);
    std::erase(batchPending_, &c);
}

void Lifecycle::ForgetDead() {
    std::erase_if(behaviours_, [](Component* c) { return c->dead_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->dead_; });
    std::erase_if(batchPending_, [](Component* c) { return c->dead_; });
}

}  // namespace sky::detail
