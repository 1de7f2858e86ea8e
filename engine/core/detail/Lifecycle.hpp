#pragma once
#include <vector>

namespace sky {
class Component;
class Entity;
}  // namespace sky

namespace sky::detail {

class Scheduler;

// The components' lifecycle: Awake, OnEnable, Start, the per-frame hooks
// and OnDisable, in creation order. While a batch is open, new components
// and activations wait, so all of a scene's Awakes come before any Start.
class Lifecycle {
public:
    explicit Lifecycle(Scheduler& scheduler) : scheduler_(scheduler) {}

    void Added(Component& c);
    void EnabledChanged(Component& c, bool on);
    void ActivationChanged(Entity& root);
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    bool batching() const { return batchDepth_ > 0; }

    // Starts every component that became active and enabled since the last call.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    void Disable(Component& c);
    // A destroyed component leaves every list.
    void Forget(Component& c);
    void ForgetDead();

private:
    void Wake(Component& c);
    void Enable(Component& c);
    void RefreshActive(Entity& e, bool parentActive, std::vector<Entity*>& becameActive,
                       std::vector<Entity*>& becameInactive);

    Scheduler& scheduler_;
    std::vector<Component*> behaviours_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> batchPending_;
    int batchDepth_ = 0;
};

}  // namespace sky::detail
