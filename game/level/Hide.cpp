/*
 * Deactivates its own entity when a collider tagged Player enters its trigger.
 */
#include "game/level/Hide.hpp"

#include "engine/core/Entity.hpp"
#include "engine/physics/Collider.hpp"

namespace sky {

void Hide::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) entity().SetActive(false);
}

}  // namespace sky
