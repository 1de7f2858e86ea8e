#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

namespace sky {
namespace {
Engine* gCurrent = nullptr;
// Waits compare against accumulated float frame times; this keeps a 1 s wait
// at 60 fps from slipping to the 61st frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

struct Engine::RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool finished = false;
    Wait::Kind kind = Wait::Kind::NextFrame;
    int waitFrame = 0;
    double due = 0;
    std::uint64_t eofPass = 0;
    std::function<bool()> until;
    std::uint64_t child = 0;
};

struct Engine::InvokeState {
    Component* owner = nullptr;
    std::string name;
    double due = 0;
    double rate = -1;
    bool cancelled = false;
};

struct Engine::DestroyRequest {
    Handle<Entity> entity;
    Handle<Component> component;
    double due = 0;
};

namespace {
std::uint64_t gEofPass = 0;
}

Engine::Engine(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
    Time::Reset();
    startTime_ = clock_->Now();
    lastFrameTime_ = startTime_;
    activeScene_ = std::make_unique<Scene>();
    activeScene_->name = "Untitled";
    keptScene_ = std::make_unique<Scene>();
    keptScene_->name = "DontDestroyOnLoad";
    gCurrent = this;
}

Engine::~Engine() {
    gCurrent = this;
    ++batchDepth_;  // nothing new wakes while the world is torn down
    for (Entity* r : RootsOf(*activeScene_)) DestroyNow(*r);
    for (Entity* r : RootsOf(*keptScene_)) DestroyNow(*r);
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    entities_.clear();
    while (!systemOrder_.empty()) {
        EngineSystem* s = systemOrder_.back();
        systemOrder_.pop_back();
        for (auto it = systems_.begin(); it != systems_.end(); ++it)
            if (it->second.get() == s) {
                systems_.erase(it);
                break;
            }
    }
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

// ---------------------------------------------------------------- entities

Entity* Engine::NewEntity(std::string name, Entity* parent) {
    auto owned = std::unique_ptr<Entity>(new Entity());
    Entity* e = owned.get();
    e->name = std::move(name);
    e->scene_ = parent ? parent->scene_ : activeScene_.get();
    e->parent_ = parent;
    if (parent) parent->children_.push_back(e);
    e->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    auto t = std::make_unique<Transform>();
    t->isTransform_ = true;
    t->entity_ = e;
    e->transform_ = t.get();
    e->components_.push_back(std::move(t));
    entities_.push_back(std::move(owned));
    return e;
}

void Engine::OnComponentAdded(Component& c) {
    if (c.isTransform_) return;
    behaviours_.push_back(&c);
    if (batchDepth_ > 0) {
        batchPending_.push_back(&c);
        return;
    }
    if (!c.entity_->activeInHierarchy_) return;  // wakes at its first activation
    WakeComponent(c);
    if (c.enabled_ && c.entity_->activeInHierarchy_ && !c.enableNotified_ && !c.dead_) EnableComponent(c);
}

void Engine::WakeComponent(Component& c) {
    c.awoken_ = true;
    c.Awake();
}

void Engine::EnableComponent(Component& c) {
    c.enableNotified_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    c.enableNotified_ = false;
    c.OnDisable();
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Component*> pending;
    pending.swap(batchPending_);
    for (Component* c : pending) {
        if (c->dead_ || !c->entity_->activeInHierarchy_) continue;
        if (!c->awoken_) WakeComponent(*c);
        if (c->enabled_ && c->entity_->activeInHierarchy_ && !c->enableNotified_ && !c->dead_) EnableComponent(*c);
    }
}

void Engine::RefreshActive(Entity& e, bool parentActive, std::vector<Entity*>& becameActive,
                           std::vector<Entity*>& becameInactive) {
    bool now = parentActive && e.activeSelf_;
    if (now != e.activeInHierarchy_) {
        e.activeInHierarchy_ = now;
        (now ? becameActive : becameInactive).push_back(&e);
    }
    for (Entity* c : e.children_) RefreshActive(*c, now, becameActive, becameInactive);
}

void Engine::ActivationChanged(Entity& root) {
    std::vector<Entity*> on, off;
    RefreshActive(root, root.parent_ ? root.parent_->activeInHierarchy_ : true, on, off);
    for (Entity* e : off)
        for (auto& c : e->components_) {
            if (c->isTransform_) continue;
            if (c->enableNotified_) DisableComponent(*c);
            StopRoutines(*c);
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
            if (!c->awoken_) WakeComponent(*c);
            if (c->enabled_ && e->activeInHierarchy_ && !c->enableNotified_ && !c->dead_) EnableComponent(*c);
        }
    }
}

std::vector<Entity*> Engine::RootsOf(const Scene& scene) const {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (!e->dead_ && !e->parent_ && e->scene_ == &scene) out.push_back(e.get());
    return out;
}

// ---------------------------------------------------------------- frame

void Engine::RunPendingStarts() {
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

void Engine::RunFixedSteps() {
    const double step = Time::fixedDeltaTime;
    if (step <= 0) return;
    while (accumulator_ + kTimeSlack * 1e-3 >= step) {
        accumulator_ -= step;
        float frameDelta = Time::deltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
            Component* c = behaviours_[i];
            if (!(c->unusedHooks_ & Component::kFixedHook) && c->started_ && c->enabled_ && !c->dead_ &&
                c->entity_->activeInHierarchy_)
                c->FixedUpdate();
        }
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnFixedStep(Time::fixedDeltaTime);
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
}

void Engine::Frame() {
    gCurrent = this;
    double now = clock_->Now();
    double real = std::max(0.0, now - lastFrameTime_);
    lastFrameTime_ = now;
    float scale = std::max(0.0f, Time::timeScale);
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(real);
    Time::unscaledTimeAsDouble = now - startTime_;
    Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
    Time::deltaTime = static_cast<float>(std::min(real, static_cast<double>(Time::maximumDeltaTime))) * scale;
    Time::timeAsDouble += Time::deltaTime;
    Time::time = static_cast<float>(Time::timeAsDouble);

    // 1. input
    Input::BeginFrame();
    VirtualInput::BeginFrame();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnInput();
    RunPendingStarts();

    // 2. fixed steps
    accumulator_ += Time::deltaTime;
    RunFixedSteps();

    // 3. update
    RunPendingStarts();
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (!(c->unusedHooks_ & Component::kUpdateHook) && c->started_ && c->enabled_ && !c->dead_ &&
            c->entity_->activeInHierarchy_)
            c->Update();
    }

    // 4. delayed calls and routines
    RunInvokes();
    ResumeRoutines(false);
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnAfterUpdate();

    // 5. late update
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (!(c->unusedHooks_ & Component::kLateHook) && c->started_ && c->enabled_ && !c->dead_ &&
            c->entity_->activeInHierarchy_)
            c->LateUpdate();
    }
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnLateFrame();

    // 6. render
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnRender();

    // 7. end of frame
    ResumeRoutines(true);

    // 8. destroys and scene switch
    ProcessDestroys();
    SwitchScene();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnEndFrame();
}

void Engine::SendApplicationPause(bool paused) {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (c->awoken_ && !c->dead_ && c->entity_->activeInHierarchy_) c->OnApplicationPause(paused);
    }
}

void Engine::SendApplicationQuit() {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Component* c = behaviours_[i];
        if (c->awoken_ && !c->dead_ && c->entity_->activeInHierarchy_) c->OnApplicationQuit();
    }
}

// ---------------------------------------------------------------- routines

Coroutine Engine::Start(Component& owner, Routine routine) {
    if (!routine) return {};
    if (owner.dead_ || !owner.entity_->activeInHierarchy_) {
        Log::Warning("routine not started: '{}' is inactive", owner.entity_->Path());
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = &owner;
    state->handle = routine.Release();
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    std::uint64_t id = ref.id;
    Step(ref);
    return Coroutine{id};
}

bool Engine::Step(RoutineState& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (r.finished || r.handle.done()) {
        r.finished = true;
        r.handle.destroy();
        r.handle = {};
        return false;
    }
    Wait& w = r.handle.promise().wait;
    r.kind = w.kind;
    r.waitFrame = Time::frameCount;
    switch (w.kind) {
        case Wait::Kind::Seconds: r.due = Time::timeAsDouble + w.amount; break;
        case Wait::Kind::Realtime: r.due = Time::unscaledTimeAsDouble + w.amount; break;
        case Wait::Kind::EndOfFrame: r.eofPass = gEofPass; break;
        case Wait::Kind::Until: r.until = std::move(w.until); break;
        case Wait::Kind::Routine: r.child = w.routineId; break;
        case Wait::Kind::NextFrame: break;
    }
    return true;
}

void Engine::ResumeRoutines(bool endOfFrame) {
    if (endOfFrame) ++gEofPass;
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        RoutineState& r = *routines_[i];
        if (r.finished || r.running) continue;
        bool go = false;
        if (endOfFrame) {
            go = r.kind == Wait::Kind::EndOfFrame && r.eofPass < gEofPass;
        } else if (r.kind != Wait::Kind::EndOfFrame && Time::frameCount > r.waitFrame) {
            switch (r.kind) {
                case Wait::Kind::NextFrame: go = true; break;
                case Wait::Kind::Seconds: go = Time::timeAsDouble + kTimeSlack >= r.due; break;
                case Wait::Kind::Realtime: go = Time::unscaledTimeAsDouble + kTimeSlack >= r.due; break;
                case Wait::Kind::Until: go = !r.until || r.until(); break;
                case Wait::Kind::Routine: go = !RoutineAlive(r.child); break;
                case Wait::Kind::EndOfFrame: break;
            }
        }
        if (go) Step(r);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->finished && !r->running; });
}

void Engine::StopRoutine(std::uint64_t id) {
    for (auto& r : routines_)
        if (r->id == id && !r->finished) {
            r->finished = true;
            // A routine stopping itself ends at its next wait, not mid-statement.
            if (!r->running && r->handle) {
                r->handle.destroy();
                r->handle = {};
            }
        }
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner && !r->finished) StopRoutine(r->id);
}

bool Engine::RoutineAlive(std::uint64_t id) const {
    for (auto& r : routines_)
        if (r->id == id) return !r->finished;
    return false;
}

std::size_t Engine::routineCount() const {
    std::size_t n = 0;
    for (auto& r : routines_)
        if (!r->finished) ++n;
    return n;
}

// ---------------------------------------------------------------- invokes

void Engine::AddInvoke(Component& owner, std::string name, double delay, double rate) {
    auto s = std::make_unique<InvokeState>();
    s->owner = &owner;
    s->name = std::move(name);
    s->due = Time::timeAsDouble + std::max(0.0, delay);
    s->rate = rate;
    invokes_.push_back(std::move(s));
}

void Engine::RunInvokes() {
    for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
        InvokeState& s = *invokes_[i];
        if (s.cancelled || Time::timeAsDouble + kTimeSlack < s.due) continue;
        if (s.rate > 0)
            s.due += s.rate;
        else
            s.cancelled = true;
        Component* owner = s.owner;
        auto it = owner->invokables_.find(s.name);
        if (it == owner->invokables_.end()) {
            Log::Warning("Trying to Invoke method: {}.{} couldn't be called.", owner->TypeName(), s.name);
            continue;
        }
        auto fn = it->second;  // the call may register or cancel invokes
        fn();
    }
    std::erase_if(invokes_, [](const std::unique_ptr<InvokeState>& s) { return s->cancelled; });
}

void Engine::CancelInvokes(const Component& owner, std::string_view name, bool all) {
    for (auto& s : invokes_)
        if (s->owner == &owner && (all || s->name == name)) s->cancelled = true;
}

bool Engine::HasInvoke(const Component& owner, std::string_view name) const {
    for (auto& s : invokes_)
        if (s->owner == &owner && !s->cancelled && (name.empty() || s->name == name)) return true;
    return false;
}

// ---------------------------------------------------------------- destroy

void Destroy(Entity* e, float delay) {
    if (e) Engine::Current().RequestDestroy(e, nullptr, delay);
}

void Destroy(Component* c, float delay) {
    if (c) Engine::Current().RequestDestroy(nullptr, c, delay);
}

void Engine::RequestDestroy(Entity* e, Component* c, float delay) {
    if (c && c->isTransform_) {
        Log::Error("a Transform cannot be destroyed; destroy its entity '{}' instead", c->entity().Path());
        return;
    }
    Object* o = e ? static_cast<Object*>(e) : static_cast<Object*>(c);
    if (delay <= 0) o->destroyRequested_ = true;
    destroys_.push_back({Handle<Entity>(e), Handle<Component>(c), Time::timeAsDouble + std::max(0.0f, delay)});
}

void Engine::ProcessDestroys() {
    if (destroys_.empty()) return;
    std::vector<DestroyRequest> due;
    std::vector<DestroyRequest> later;
    for (auto& d : destroys_) (Time::timeAsDouble + kTimeSlack >= d.due ? due : later).push_back(std::move(d));
    destroys_ = std::move(later);
    for (auto& d : due) {
        if (Entity* e = d.entity.get()) {
            if (!e->dead_) DestroyNow(*e);
        } else if (Component* c = d.component.get()) {
            if (!c->dead_) DestroyNow(*c);
        }
    }
    std::erase_if(behaviours_, [](Component* c) { return c->dead_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->dead_; });
    std::erase_if(batchPending_, [](Component* c) { return c->dead_; });
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->dead_; });
}

void Engine::DestroyNow(Component& c) {
    c.dead_ = true;
    c.destroyRequested_ = true;
    if (c.enableNotified_) DisableComponent(c);
    if (c.awoken_) c.OnDestroy();
    StopRoutines(c);
    CancelInvokes(c, {}, true);
    Entity& e = *c.entity_;
    std::erase(behaviours_, &c);
    std::erase(pendingStart_, &c);
    std::erase(batchPending_, &c);
    for (auto it = e.components_.begin(); it != e.components_.end(); ++it)
        if (it->get() == &c) {
            e.components_.erase(it);
            break;
        }
}

void Engine::DestroyNow(Entity& root) {
    std::vector<Entity*> subtree;
    std::vector<Entity*> stack{&root};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        if (e->dead_) continue;
        subtree.push_back(e);
        for (auto it = e->children_.rbegin(); it != e->children_.rend(); ++it) stack.push_back(*it);
    }
    for (Entity* e : subtree) {
        e->dead_ = true;
        e->destroyRequested_ = true;
        for (auto& c : e->components_) c->dead_ = c->destroyRequested_ = true;
    }
    for (Entity* e : subtree)
        for (auto& c : e->components_)
            if (!c->isTransform_ && c->enableNotified_) DisableComponent(*c);
    for (Entity* e : subtree)
        for (auto& c : e->components_) {
            if (c->isTransform_) continue;
            if (c->awoken_) c->OnDestroy();
            StopRoutines(*c);
            CancelInvokes(*c, {}, true);
        }
    if (root.parent_) std::erase(root.parent_->children_, &root);
    root.parent_ = nullptr;
    // Freed in ProcessDestroys (or at shutdown), after every hook has run.
}

// ---------------------------------------------------------------- spawning

Entity* Engine::Spawn(const Template& t, Entity* parent, const Vector3* position, const Quaternion* rotation) {
    BeginBatch();
    Entity* e = NewEntity(t.name, parent);
    if (t.build) t.build(*e);
    if (position) e->transform().SetPosition(*position);
    if (rotation) e->transform().SetRotation(*rotation);
    EndBatch();
    return e;
}

Entity* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Entity* parent) {
    return Engine::Current().Spawn(t, parent, &position, &rotation);
}

Entity* Instantiate(const Template& t, Entity* parent) { return Engine::Current().Spawn(t, parent, nullptr, nullptr); }

void DontDestroyOnLoad(Entity* e) {
    if (e) Engine::Current().Keep(e);
}

void Engine::Keep(Entity* e) {
    if (e->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root entities ('{}' has a parent)", e->Path());
        return;
    }
    std::vector<Entity*> stack{e};
    while (!stack.empty()) {
        Entity* x = stack.back();
        stack.pop_back();
        x->scene_ = keptScene_.get();
        for (Entity* c : x->children_) stack.push_back(c);
    }
}

// ---------------------------------------------------------------- scenes

void Engine::RequestLoad(int index, std::shared_ptr<AsyncOperation> op) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list ({} scenes)",
                   index, buildList_.size());
        return;
    }
    if (op) {
        op->targetIndex = index;
        asyncOps_.push_back(std::move(op));
    } else {
        pendingScene_ = index;
    }
}

void Engine::SwitchScene() {
    int target = -1;
    std::shared_ptr<AsyncOperation> finishing;
    if (pendingScene_ >= 0) {
        target = pendingScene_;
        pendingScene_ = -1;
    } else if (!asyncOps_.empty()) {
        auto& op = asyncOps_.front();
        if (!op->ready_) {
            // Loading takes this frame; the scene is ready from the next.
            op->ready_ = true;
            op->progress_ = 0.9f;
        } else if (op->allowSceneActivation) {
            target = op->targetIndex;
            finishing = op;
            asyncOps_.erase(asyncOps_.begin());
        }
    }
    if (target < 0) return;
    LoadPending(target);
    if (finishing) {
        finishing->progress_ = 1.0f;
        finishing->done_ = true;
    }
}

void Engine::LoadPending(int index) {
    Scene& old = *activeScene_;
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnSceneUnloading(old);
    for (Entity* r : RootsOf(old)) DestroyNow(*r);
    ProcessDestroys();
    // Entities still pointing at the old scene (none should) would dangle; keep the
    // old Scene object alive until the new one replaces it.
    auto next = std::make_unique<Scene>();
    next->name = buildList_[static_cast<size_t>(index)].name;
    next->buildIndex = index;
    old.loaded_ = false;
    activeScene_ = std::move(next);
    BeginBatch();
    if (auto& build = buildList_[static_cast<size_t>(index)].build) build(*activeScene_);
    EndBatch();
    Log::Info("scene '{}' loaded", activeScene_->name);
}

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) {
    Engine::Current().buildList_ = std::move(scenes);
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().buildList_.size()); }

int SceneManager::BuildIndexOf(std::string_view name) {
    auto& list = Engine::Current().buildList_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
    auto& list = Engine::Current().buildList_;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(buildIndex)].name;
}

void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestLoad(buildIndex, nullptr); }

void SceneManager::LoadScene(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return;
    }
    LoadScene(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Current().RequestLoad(buildIndex, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(i);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

}  // namespace sky
