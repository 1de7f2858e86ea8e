#include "game/level/taskComplete.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/level/Level.hpp"

namespace sky {

void taskComplete::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("Player")) return;
    stayTime += Time::deltaTime;
    if (!(stayTime > minTime) || !isCalled) return;
    Rigidbody* body = other.attachedRigidbody();
    float speed = body ? body->velocity().magnitude() : 0.0f;
    if (speed >= maxSpeed) return;
    // No latch of its own: the zone sits inside the task entity, whose
    // deactivation by the level script ends the contact at once.
    // The minimap's target marker is removed here once the minimap is part of the HUD.
    if (Level::instance) Level::instance->taskComplete();
}

}  // namespace sky
