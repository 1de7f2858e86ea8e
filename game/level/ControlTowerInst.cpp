/*
 * Passes this volume's text and delay to the tower's ShowInst when a "Player" collider enters. The
 * routine is started on the tower, not on this volume; without a tower the text goes to the error
 * log.
 */
#include "game/level/ControlTowerInst.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "game/level/ControlTower.hpp"

namespace sky {

void ControlTowerInst::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    ControlTower* tower = ControlTower::Instance;
    if (!tower) {
        Log::Error("ControlTowerInst on '{}': the scene has no ControlTower to show \"{}\"; add one to the HUD",
                   entity().Path(), textToShow);
        return;
    }
    tower->StartCoroutine(tower->ShowInst(textToShow, timeDelay));
}

}  // namespace sky
