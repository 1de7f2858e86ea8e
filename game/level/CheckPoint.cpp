#include "game/level/CheckPoint.hpp"

#include "engine/core/Entity.hpp"
#include "engine/physics/Collider.hpp"
#include "game/level/CheckPointsManager.hpp"

namespace sky {

void CheckPoint::OnTriggerEnter(Collider& other) {
    // Only the plane's "Player" colliders count; its "Body" collider alone does not.
    if (!other.CompareTag("Player") || !entity().activeInHierarchy()) return;
    Entity* parent = entity().parent();
    if (CheckPointsManager* route = parent ? parent->GetComponent<CheckPointsManager>() : nullptr)
        route->CheckpointCollected(&transform());
    entity().SetActive(false);
}

}  // namespace sky
