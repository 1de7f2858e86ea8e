#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class SettingsStore;

// An engine module that takes part in the frame (physics, interface events,
// animation, audio, rendering). Created on first use through Engine::System.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput() {}                 // 1: after the input state is updated
    virtual void OnFixedStep(float /*dt*/) {} // 2: after the components' FixedUpdate
    virtual void OnAfterUpdate() {}           // 4: after Update and the routines
    virtual void OnLateFrame() {}             // 5: after LateUpdate
    virtual void OnRender() {}                // 6
    virtual void OnEndFrame() {}              // 8: after destroys and any scene switch
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

// A spawn template: a named builder that fills a new entity tree.
struct Template {
    std::string name;
    std::function<void(Entity& root)> build;
};

// The engine: owns entities, scenes, routines and systems, and runs the
// frame in the fixed order of the engine contract:
//   1 input, 2 fixed steps (FixedUpdate, physics, contacts), 3 Update,
//   4 routines and delayed calls, 5 LateUpdate, 6 render,
//   7 end-of-frame routines, 8 destroys and scene switch.
// One engine is current at a time; the static facades (Time, SceneManager,
// Entity::Find, Destroy …) act on it.
class Engine {
public:
    explicit Engine(std::shared_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame; the frame's real length is read from the clock.
    void Frame();
    Clock& clock() const { return *clock_; }
    double startTime() const { return startTime_; }

    // Systems by type, created on first use (T must be default-constructible).
    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

    // While a batch is open, new components and activations wait; closing the
    // outermost batch runs every Awake/OnEnable in creation order, so all of a
    // scene's Awakes come before any Start.
    void BeginBatch();
    void EndBatch();

    // Application hooks, sent to every component on an active entity.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Scene state.
    Scene& activeScene() { return *activeScene_; }
    Scene& keptScene() { return *keptScene_; }
    std::vector<Entity*> RootsOf(const Scene& scene) const;
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }
    int pendingSceneIndex() const { return pendingScene_; }

    // Routines still alive, for tests and benchmarks.
    std::size_t routineCount() const;

    // The store the game's settings go to (set by the runner or TestWorld).
    SettingsStore* store = nullptr;

private:
    friend class Entity;
    friend class Component;
    friend class SceneManager;
    friend struct Coroutine;
    friend Entity* Instantiate(const Template&, Vector3, Quaternion, Entity*);
    friend Entity* Instantiate(const Template&, Entity*);
    friend void Destroy(Entity*, float);
    friend void Destroy(Component*, float);
    friend void DontDestroyOnLoad(Entity*);

    Entity* Spawn(const Template& t, Entity* parent, const Vector3* position, const Quaternion* rotation);
    void RequestDestroy(Entity* e, Component* c, float delay);
    void Keep(Entity* e);

    struct RoutineState;
    struct InvokeState;
    struct DestroyRequest;

    Entity* NewEntity(std::string name, Entity* parent);
    void OnComponentAdded(Component& c);
    void ActivationChanged(Entity& root);
    void RefreshActive(Entity& e, bool parentActive, std::vector<Entity*>& becameActive,
                       std::vector<Entity*>& becameInactive);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunPendingStarts();
    void RunFixedSteps();
    void ResumeRoutines(bool endOfFrame);
    void RunInvokes();
    void ProcessDestroys();
    void DestroyNow(Entity& e);
    void DestroyNow(Component& c);
    void SwitchScene();
    void LoadPending(int index);
    void RequestLoad(int index, std::shared_ptr<AsyncOperation> op);

    Coroutine Start(Component& owner, Routine routine);
    bool Step(RoutineState& r);
    void StopRoutines(const Component& owner);
    void StopRoutine(std::uint64_t id);
    bool RoutineAlive(std::uint64_t id) const;
    void AddInvoke(Component& owner, std::string name, double delay, double rate);
    void CancelInvokes(const Component& owner, std::string_view name, bool all);
    bool HasInvoke(const Component& owner, std::string_view name) const;

    std::shared_ptr<Clock> clock_;
    double startTime_ = 0;
    double lastFrameTime_ = 0;
    double accumulator_ = 0;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Component*> behaviours_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> batchPending_;
    int batchDepth_ = 0;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<std::unique_ptr<InvokeState>> invokes_;
    std::vector<DestroyRequest> destroys_;

    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> keptScene_;
    int pendingScene_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;
};

// Instantiates a spawn template at a world position and rotation; its
// components wake as a batch after the whole tree is built.
Entity* Instantiate(const Template& t, Vector3 position, Quaternion rotation, Entity* parent = nullptr);
Entity* Instantiate(const Template& t, Entity* parent = nullptr);
// Destroys at the end of the frame, or after `delay` seconds of game time.
void Destroy(Entity* e, float delay = 0);
void Destroy(Component* c, float delay = 0);
// Keeps a root entity (and its subtree) alive across scene loads.
void DontDestroyOnLoad(Entity* e);

template <class T>
T& Engine::System() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    systemOrder_.push_back(owned.get());
    systems_.emplace(std::type_index(typeid(T)), std::move(owned));
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace sky
