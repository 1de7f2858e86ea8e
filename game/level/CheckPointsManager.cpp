/*
 * Leads the player along a route by showing one checkpoint at a time, the front of the list. Start
 * hides the whole route and shows the first checkpoint. CheckPoint then reports a pass to
 * CheckpointCollected, which drops that checkpoint, shows the next and makes it the radar
 * objective, and turns to Target once the list is empty. The tower's messages depend on how many
 * are collected and how many are left.
 */
#include "game/level/CheckPointsManager.hpp"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "game/core/SoundController.hpp"
#include "game/level/ControlTower.hpp"
#include "services/RadarMap.hpp"

namespace sky {

namespace {

void SetShown(Entity* e, bool shown) {
    if (e) e->SetActive(shown);
}

void SetShown(Transform* t, bool shown) {
    if (t) t->entity().SetActive(shown);
}

// The caller must have checked ControlTower::Instance. The routine runs on the tower, so
// SartShowInst stops it too.
void TowerMessage(const std::string& message, float delay) {
    ControlTower* tower = ControlTower::Instance;
    tower->StartCoroutine(tower->ShowInst(message, delay));
}

}  // namespace

void CheckPointsManager::Start() {
    SetShown(Target, false);
    for (Transform* cp : checkPoints) SetShown(cp, false);
    if (checkPoints.empty()) {
        Log::Error("CheckPointsManager on '{}': checkPoints is empty; the route needs at least one checkpoint",
                   entity().Path());
        return;
    }
    SetShown(checkPoints.front(), true);
    RadarMap::SetObjective(checkPoints.front());
}

void CheckPointsManager::CheckpointCollected(Transform* tra) {
    SoundController* sounds = SoundController::instance;
    if (sounds && sounds->CollectSound) sounds->CollectSound->Play();

    count += 1;
    // Removal goes by pointer, not by position; the order of the remaining checkpoints is kept.
    checkPoints.erase(std::remove(checkPoints.begin(), checkPoints.end(), tra), checkPoints.end());
    if (!checkPoints.empty()) {
        SetShown(checkPoints.front(), true);
        RadarMap::SetObjective(checkPoints.front());
    } else {
        RadarMap::SetObjective(Target ? &Target->transform() : nullptr);
        SetShown(Target, true);
    }

    if (!ControlTower::Instance) return;
    // A route of five speaks at the 1st, 2nd, 3rd (two left) and 5th checkpoint. On a route of
    // four the 2nd also leaves two, but the count rule wins there.
    const auto remaining = checkPoints.size();
    // Only the first rule that holds speaks, so short routes never hear the clearance.
    if (count == 1) {
        TowerMessage("ATC: \"Close Landing Gear And Follow Radar.\"", 0);
    } else if (count == 2) {
        TowerMessage("ATC: \"Lower Your Speed For Better Controll Over Airplane.\"", 5);
    } else if (remaining == 2) {
        TowerMessage("ATC: \"Lower Your Speed, Reduce Altitude & Open landing Gears.\"", 5);
    } else if (remaining == 0) {
        TowerMessage("ATC: \"Cessna 1234, Boston Tower, wind 240 at 10 knots, cleared to land runway 22.\"", 0);
        if (sounds && sounds->clearForLanding) sounds->clearForLanding->Play();
    }
}

}  // namespace sky
