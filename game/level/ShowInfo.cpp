#include "game/level/ShowInfo.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "services/RadarMap.hpp"

namespace sky {

void ShowInfo::Start() {
    if (infoToShow) infoToShow->SetActive(false);
}

void ShowInfo::OnTriggerEnter(Collider& other) {
    // The zone goes with its first visitor; a second collider of the same
    // plane in the same step finds it already switched off.
    if (!entity().activeInHierarchy() || !other.CompareTag("Player")) return;
    if (BoxCollider* box = GetComponent<BoxCollider>()) Destroy(box);
    if (infoToShow) infoToShow->SetActive(true);
    RadarMap::RemoveTargetMarker();
    entity().SetActive(false);
}

}  // namespace sky
