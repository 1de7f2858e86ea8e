#include "game/level/taskComplete.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/level/Level.hpp"
#include "services/RadarMap.hpp"

namespace sky {

void taskComplete::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Every collider of the plane with the player tag reports; a step counts once.
    if (Time::fixedTime == countedStep_) return;
    countedStep_ = Time::fixedTime;
    stayTime += Time::deltaTime;
    if (!(stayTime > minTime) || !isCalled) return;
    Rigidbody* body = other.attachedRigidbody();
    float speed = body ? body->velocity().magnitude() : 0.0f;
    if (speed >= maxSpeed) return;
    // No latch of its own: the zone sits inside the task entity, whose
    // deactivation by the level script ends the contact at once.
    RadarMap::RemoveTargetMarker();
    if (Level::instance) Level::instance->taskComplete();
}

}  // namespace sky
