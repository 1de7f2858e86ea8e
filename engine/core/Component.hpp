#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

class Entity;
class Transform;
class Collider;   // engine/physics
struct Collision; // engine/physics
namespace detail {
class DestroyQueue;
class Lifecycle;
class Scheduler;
}  // namespace detail

// A piece of behaviour or data on an entity. The engine calls the lifecycle
// hooks in the order the engine contract gives (Awake, OnEnable, Start,
// FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy); editor-set fields
// are public members that a scene builder fills before Awake runs.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an entity that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines belong to this component: they stop when its entity is
    // deactivated or destroyed, or on StopCoroutine / StopAllCoroutines;
    // disabling the component alone does not stop them. Starting one on an
    // inactive entity logs a warning and does nothing.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    // Delayed calls by registered name, after `delay` seconds of game time.
    // They go on while the component is disabled and end when it is destroyed.
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark themselves unused, so the frame loop skips
    // components that never overrode them.
    virtual void FixedUpdate() { unusedHooks_ |= kFixedHook; }
    virtual void Update() { unusedHooks_ |= kUpdateHook; }
    virtual void LateUpdate() { unusedHooks_ |= kLateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Application hooks.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Contact hooks, delivered after each physics step (engine/physics).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnCollisionExit(Collision& /*collision*/) {}

    // A name for logs and the driver's dump; the class name by default.
    virtual std::string TypeName() const;
    // One line of state for the driver's dump (a label's text, a slider's value…).
    virtual std::string DebugInfo() const { return {}; }

protected:
    // Makes `fn` callable through Invoke("name", …).
    void RegisterInvokable(std::string name, std::function<void()> fn);

private:
    friend class Engine;
    friend class Entity;
    friend class detail::DestroyQueue;
    friend class detail::Lifecycle;
    friend class detail::Scheduler;
    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool isTransform_ = false;
    bool startQueued_ = false;
    bool dead_ = false;  // destroyed this frame, waiting to be freed
    static constexpr unsigned char kFixedHook = 1, kUpdateHook = 2, kLateHook = 4;
    unsigned char unusedHooks_ = 0;
    std::unordered_map<std::string, std::function<void()>> invokables_;
};

}  // namespace sky

// The member templates above walk the entity tree, so whoever can see a
// Component can also instantiate them (an optimised build inlines them away
// elsewhere and would leave a file that includes only this header unlinked).
#include "engine/core/Entity.hpp"
