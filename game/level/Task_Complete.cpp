#include "game/level/Task_Complete.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/level/ILandingPlane.hpp"
#include "game/level/Level.hpp"
#include "services/RadarMap.hpp"

namespace sky {

void Task_Complete::OnTriggerStay(Collider& other) {
    if (isOnce || !other.CompareTag("Player")) return;
    ILandingPlane* plane = other.entity().GetComponentInParent<ILandingPlane>();
    // A wreck lying in the zone must not land the mission.
    if (!plane || plane->IsWreck()) return;

    // The plane touches the zone with every collider it carries that has the
    // player tag; the stay is the plane's, so a step counts once. The stay time
    // is never reset: short visits add up.
    if (Time::fixedTime == countedStep_) return;
    countedStep_ = Time::fixedTime;
    stayTime += Time::deltaTime;
    if (!(stayTime > minTime)) return;

    Rigidbody* body = other.attachedRigidbody();
    float speed = body ? body->velocity().magnitude() : 0.0f;
    if (speed >= maxSpeed) return;

    isOnce = true;
    RadarMap::RemoveTargetMarker();
    plane->StopFlyingSound();
    if (Level::instance) Level::instance->taskComplete();
}

}  // namespace sky
