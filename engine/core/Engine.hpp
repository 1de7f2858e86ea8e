#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class SettingsStore;

namespace detail {
class DestroyQueue;
class Lifecycle;
class SceneLoader;
class Scheduler;
}  // namespace detail

// A spawn template: a named builder that fills a new entity tree.
struct Template {
    std::string name;
    std::function<void(Entity& root)> build;
};

// The engine: owns entities, scenes, routines and systems, and runs the
// frame in the fixed order of the engine contract (Frame.cpp):
//   1 input, 2 fixed steps (FixedUpdate, physics, contacts), 3 Update,
//   4 delayed calls and routines, 5 LateUpdate, 6 render,
//   7 end-of-frame routines, 8 destroys and scene switch.
// Its parts live beside it in detail/: the components' lifecycle, the
// routine and delayed-call scheduler, the destroy queue and the scene loader.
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

    // Systems by type, created on first use (T must be default-constructible
    // and name its SystemSlot); the frame calls them in slot order.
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
    Scene& activeScene();
    Scene& keptScene();
    std::vector<Entity*> RootsOf(const Scene& scene) const;
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }
    int pendingSceneIndex() const;

    // Routines still alive, for tests and benchmarks.
    std::size_t routineCount() const;

    // The store the game's settings go to (set by the runner or TestWorld).
    SettingsStore* store = nullptr;

private:
    friend class Entity;
    friend class Component;
    friend class SceneManager;
    friend class detail::SceneLoader;
    friend struct Coroutine;
    friend Entity* Instantiate(const Template&, Vector3, Quaternion, Entity*);
    friend Entity* Instantiate(const Template&, Entity*);
    friend void Destroy(Entity*, float);
    friend void Destroy(Component*, float);
    friend void DontDestroyOnLoad(Entity*);

    Entity* NewEntity(std::string name, Entity* parent);
    Entity* Spawn(const Template& t, Entity* parent, const Vector3* position, const Quaternion* rotation);
    void Keep(Entity* e);
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system, std::size_t slot, const std::type_info& type);
    [[noreturn]] void SlotTaken(std::size_t slot, const std::type_info& wanted) const;

    // Frame.cpp
    void AdvanceTime();
    void RunFixedSteps();
    template <class... A>
    void EachSystem(void (EngineSystem::*hook)(A...), A... args);

    static inline Engine* current_ = nullptr;
    std::shared_ptr<Clock> clock_;
    double startTime_ = 0;
    double lastFrameTime_ = 0;
    double accumulator_ = 0;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<Entity>> entities_;
    std::unique_ptr<detail::Scheduler> scheduler_;
    std::unique_ptr<detail::Lifecycle> lifecycle_;
    std::unique_ptr<detail::DestroyQueue> destroys_;
    std::unique_ptr<detail::SceneLoader> scenes_;

    // By SystemSlot: the frame walks this array, so a system created during a
    // walk neither shifts the others nor runs twice.
    std::array<EngineSystem*, kSystemSlots> systems_{};
    std::array<const std::type_info*, kSystemSlots> systemTypes_{};
    std::vector<std::unique_ptr<EngineSystem>> systemsByCreation_;  // torn down in reverse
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
    static_assert(std::is_base_of_v<EngineSystem, T>, "an engine system derives from EngineSystem");
    static_assert(requires { T::kSlot; }, "an engine system names its slot: static constexpr SystemSlot kSlot");
    constexpr auto slot = static_cast<std::size_t>(T::kSlot);
    static_assert(slot < kSystemSlots, "an engine system names a slot of SystemSlot");
    if (EngineSystem* s = systems_[slot]) {
        if (*systemTypes_[slot] != typeid(T)) SlotTaken(slot, typeid(T));
        return static_cast<T&>(*s);
    }
    return static_cast<T&>(AddSystem(std::make_unique<T>(), slot, typeid(T)));
}

template <class T>
T* Engine::FindSystem() const {
    constexpr auto slot = static_cast<std::size_t>(T::kSlot);
    EngineSystem* s = systems_[slot];
    if (!s) return nullptr;
    if (*systemTypes_[slot] != typeid(T)) SlotTaken(slot, typeid(T));
    return static_cast<T*>(s);
}

}  // namespace sky
