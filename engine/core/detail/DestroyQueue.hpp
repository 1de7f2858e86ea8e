#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"

namespace sky {
class Component;
class Entity;
}  // namespace sky

namespace sky::detail {

class Lifecycle;
class Scheduler;

// Destroys wait for the end of the frame (or their delay of game time), so
// nothing leaves a list while the frame walks it. A destroyed entity or
// component gets OnDisable and OnDestroy, loses its routines and delayed
// calls, and is freed once every hook has run.
class DestroyQueue {
public:
    DestroyQueue(Lifecycle& lifecycle, Scheduler& scheduler, std::vector<std::unique_ptr<Entity>>& entities)
        : lifecycle_(lifecycle), scheduler_(scheduler), entities_(entities) {}

    void Request(Entity* e, Component* c, float delay);
    // Step 8: the destroys that are due, then frees whatever died.
    void Process();
    void DestroyNow(Entity& root);
    void DestroyNow(Component& c);

private:
    struct Pending {
        Handle<Entity> entity;
        Handle<Component> component;
        double due = 0;
    };
    Lifecycle& lifecycle_;
    Scheduler& scheduler_;
    std::vector<std::unique_ptr<Entity>>& entities_;
    std::vector<Pending> requests_;
};

}  // namespace sky::detail
