/*
 * Reports a level failure to GamePlayManager when a "Player" collider enters the trigger or hits
 * the solid object; without a manager in the scene, contact does nothing.
 */
#include "game/level/Finish.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "game/level/GamePlayManager.hpp"

namespace sky {

void Finish::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player") && GamePlayManager::instance) GamePlayManager::instance->LevelFailed();
}

void Finish::OnCollisionEnter(Collision& collision) {
    if (collision.CompareTag("Player") && GamePlayManager::instance) GamePlayManager::instance->LevelFailed();
}

}  // namespace sky
