#include "game/aircraft/DestroyBuilding.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/aircraft/EngineSound.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/SoundController.hpp"

namespace sky {

void DestroyBuilding::ReleaseParticles() {
    if (!destroyParticles) return;
    // Off the building, so the dust stays where the building stood.
    destroyParticles->SetParent(nullptr, true);
    destroyParticles->entity().SetActive(true);
}

void DestroyBuilding::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    AirplaneControl* plane = other.entity().GetComponentInParent<AirplaneControl>();
    if (!plane) return;

    if (EngineSound* es = plane->engineSound) {
        if (es->flyingSound) es->flyingSound->Stop();
        if (es->runningSound) es->runningSound->Stop();
    }
    if (SoundController::instance) {
        SoundController::instance->GamePlayMusicOff();
        if (SoundController::instance->buildingDemolish) SoundController::instance->buildingDemolish->Play();
    }
    // The wreck passes through the building and touches nothing more.
    for (Collider* c : plane->entity().GetComponentsInChildren<Collider>()) c->SetEnabled(false);

    // The building completes the task, so the plane must not report a crash.
    plane->once = true;
    if (plane->blastObj) plane->blastObj->SetActive(true);
    plane->Blast();

    if (plane->camScript) plane->camScript->SwitchCamera(cutCam);
    ReleaseParticles();
}

void DestroyBuilding::OnCollisionEnter(Collision& collision) {
    if (collision.entity && collision.entity->CompareTag("Player")) ReleaseParticles();
}

}  // namespace sky
