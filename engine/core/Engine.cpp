/*
 * Builds and tears down the engine, which owns its entities and systems and leaves waking, timed
 * calls, destruction and scene state to the helpers made in the constructor. Creation runs through
 * NewEntity, which ties an entity to its parent's scene or the active one; Spawn adds a batch
 * around it so components wake on a finished tree. The free functions only forward to Current(),
 * which aborts when no engine is running.
 */
#include "engine/core/Engine.hpp"

#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/detail/DestroyQueue.hpp"
#include "engine/core/detail/Lifecycle.hpp"
#include "engine/core/detail/SceneLoader.hpp"
#include "engine/core/detail/Scheduler.hpp"

namespace sky {

// The helpers hold on to one another, so their order matters. Members initialise in the header's
// declaration order, entities_, scheduler_, lifecycle_, destroys_, scenes_; moving a declaration
// there could dereference a helper that isn't built yet.
Engine::Engine(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)),
      scheduler_(std::make_unique<detail::Scheduler>()),
      lifecycle_(std::make_unique<detail::Lifecycle>(*scheduler_)),
      destroys_(std::make_unique<detail::DestroyQueue>(*lifecycle_, *scheduler_, entities_)),
      scenes_(std::make_unique<detail::SceneLoader>(*this)) {
    Time::Reset();
    startTime_ = clock_->Now();
    lastFrameTime_ = startTime_;
    current_ = this;
}

Engine::~Engine() {
    // Teardown code that asks for Current() must reach this engine, even if another became current
    // since.
    current_ = this;
    lifecycle_->BeginBatch();  // nothing new wakes while the world is torn down
    // RootsOf returns a separate vector, so the loop doesn't walk entities_ while entities are
    // being destroyed.
    for (Entity* r : RootsOf(scenes_->active())) destroys_->DestroyNow(*r);
    for (Entity* r : RootsOf(scenes_->kept())) destroys_->DestroyNow(*r);
    scheduler_->Clear();
    // Entities go before the systems, so component destructors can still reach them.
    entities_.clear();
    // Later systems may lean on earlier ones: the reverse of creation.
    while (!systemsByCreation_.empty()) {
        EngineSystem* s = systemsByCreation_.back().get();
        // The slot is emptied before the system is deleted, so FindSystem returns null during its
        // destructor instead of a dying object.
        for (std::size_t i = 0; i < kSystemSlots; ++i)
            if (systems_[i] == s) {
                systems_[i] = nullptr;
                systemTypes_[i] = nullptr;
            }
        systemsByCreation_.pop_back();
    }
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *current_;
}

Engine* Engine::TryCurrent() { return current_; }

// The slot keeps a raw pointer; it stays valid when the vector grows because only the unique_ptr
// moves, not the system.
EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system, std::size_t slot, const std::type_info& type) {
    EngineSystem& ref = *system;
    systemsByCreation_.push_back(std::move(system));
    systems_[slot] = &ref;
    systemTypes_[slot] = &type;
    return ref;
}

// System and FindSystem come here when the slot holds another type, since their static_cast would
// then be undefined behaviour.
void Engine::SlotTaken(std::size_t slot, const std::type_info& wanted) const {
    Log::Error("engine systems {} and {} both name system slot {}; give each its own slot in SystemSlot",
               systemTypes_[slot]->name(), wanted.name(), slot);
    std::abort();
}

// ---------------------------------------------------------------- entities

Entity* Engine::NewEntity(std::string name, Entity* parent) {
    auto owned = std::unique_ptr<Entity>(new Entity());
    Entity* e = owned.get();
    e->name = std::move(name);
    e->scene_ = parent ? parent->scene_ : &scenes_->active();
    e->parent_ = parent;
    if (parent) parent->children_.push_back(e);
    // A new entity's own flag starts true, so its effective state is simply its parent's.
    e->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    auto t = std::make_unique<Transform>();
    t->isTransform_ = true;
    t->entity_ = e;
    e->transform_ = t.get();
    // Pushed directly rather than through AttachComponent, so the Transform is the first component
    // and the lifecycle gets no Added call for it.
    e->components_.push_back(std::move(t));
    entities_.push_back(std::move(owned));
    return e;
}

std::vector<Entity*> Engine::RootsOf(const Scene& scene) const {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (!e->dead_ && !e->parent_ && e->scene_ == &scene) out.push_back(e.get());
    return out;
}

Scene& Engine::activeScene() { return scenes_->active(); }
Scene& Engine::keptScene() { return scenes_->kept(); }
int Engine::pendingSceneIndex() const { return scenes_->pendingIndex(); }

void Engine::BeginBatch() { lifecycle_->BeginBatch(); }
void Engine::EndBatch() { lifecycle_->EndBatch(); }

void Engine::SendApplicationPause(bool paused) { lifecycle_->SendApplicationPause(paused); }
void Engine::SendApplicationQuit() { lifecycle_->SendApplicationQuit(); }

std::size_t Engine::routineCount() const { return scheduler_->count(); }

// ---------------------------------------------------------------- spawning

Entity* Engine::Spawn(const Template& t, Entity* parent, const Vector3* position, const Quaternion* rotation) {
    BeginBatch();
    Entity* e = NewEntity(t.name, parent);
    if (t.build) t.build(*e);
    // Placement comes after build, so it overrides what the builder set on the root, and before
    // EndBatch, so Awake sees the final position.
    if (position) e->transform().SetPosition(*position);
    if (rotation) e->transform().SetRotation(*rotation);
    EndBatch();
    return e;
}

Entity* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Entity* parent) {
    return Engine::Current().Spawn(t, parent, &position, &rotation);
}

Entity* Instantiate(const Template& t, Entity* parent) { return Engine::Current().Spawn(t, parent, nullptr, nullptr); }

void Destroy(Entity* e, float delay) {
    if (e) Engine::Current().destroys_->Request(e, nullptr, delay);
}

void Destroy(Component* c, float delay) {
    if (c) Engine::Current().destroys_->Request(nullptr, c, delay);
}

void DontDestroyOnLoad(Entity* e) {
    if (e) Engine::Current().Keep(e);
}

void Engine::Keep(Entity* e) {
    // RootsOf lists only parentless entities, so a kept child would never show up among the kept
    // scene's roots.
    if (e->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root entities ('{}' has a parent)", e->Path());
        return;
    }
    std::vector<Entity*> stack{e};
    while (!stack.empty()) {
        Entity* x = stack.back();
        stack.pop_back();
        // Each entity stores its own scene pointer, so the whole subtree has to be rewritten, not
        // just the root.
        x->scene_ = &scenes_->kept();
        for (Entity* c : x->children_) stack.push_back(c);
    }
}

}  // namespace sky
