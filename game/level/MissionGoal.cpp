#include "game/level/MissionGoal.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/level/ILandingPlane.hpp"

namespace sky {

void MissionGoal::Awake() {
    plane_ = plane;
    body_ = plane ? plane->GetComponent<Rigidbody>() : nullptr;
}

bool MissionGoal::InZone(Vector3 p) const {
    if (!destinationZone) return false;
    const Vector3 local = destinationZone->InverseTransformPoint(p) - zoneCenter;
    const Vector3 s = destinationZone->lossyScale();
    return std::fabs(local.x * s.x) <= zoneHalfSize.x && std::fabs(local.y * s.y) <= zoneHalfSize.y &&
           std::fabs(local.z * s.z) <= zoneHalfSize.z;
}

bool MissionGoal::AtRescue(Vector3 p) const {
    if (!rescuePoint) return false;
    const Vector3 man = rescuePoint->position();
    const float across = std::hypot(p.x - man.x, p.z - man.z);
    return across <= rescueRadius && p.y - man.y <= rescueHeight;
}

void MissionGoal::Update() {
    if (wreckReported_) return;
    Entity* p = plane_.get();
    ILandingPlane* flown = p ? p->GetComponent<ILandingPlane>() : nullptr;
    // A plane that sank is taken away a few seconds later; gone counts as lost.
    if (!p || (flown && flown->IsWreck())) {
        wreckReported_ = true;
        if (blastEvent) blastEvent->Invoke(0);
        if (gameOverEvent) gameOverEvent->Invoke(failDelay);
        return;
    }
    if (!p->activeInHierarchy()) return;
    const Vector3 at = p->transform().position();

    // Reaching the man counts on each arrival: with rings still to take the
    // rule does not hold yet, and the player comes back once they are taken.
    const bool rescue = AtRescue(at);
    if (rescue && !atRescue_ && levelClearEvent) levelClearEvent->Invoke(clearDelay);
    atRescue_ = rescue;

    if (destinationZone) {
        const float speed = body_ ? body_->velocity().magnitude() : 0;
        if (InZone(at) && speed < restSpeed) {
            restFor_ += Time::deltaTime;
            if (restFor_ >= restTime && !restReported_) {
                restReported_ = true;
                if (levelClearEvent) levelClearEvent->Invoke(clearDelay);
            }
        } else if (speed > restSpeed * 2 || !InZone(at)) {
            // Moving off again: the next stop is a new arrival.
            restFor_ = 0;
            restReported_ = false;
        }
    }
}

std::string MissionGoal::DebugInfo() const {
    return fmt::format("rest {:.1f}{}{}", restFor_, atRescue_ ? " at rescue" : "", wreckReported_ ? " wrecked" : "");
}

}  // namespace sky
