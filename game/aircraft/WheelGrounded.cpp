/*
 * Reacts to a wheel's trigger meeting and leaving colliders tagged "Floor": contact turns the
 * brake button on, loss of contact turns it off. Start launches the timer that later lets a touch
 * also play the tyre sound and raise the brake prompt.
 */
#include "game/aircraft/WheelGrounded.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace sky {

void WheelGrounded::Start() {
    tyreSound = GetComponent<AudioSource>();
    StartCoroutine(AllowAfter());
}

// The spawn drop at level start must not screech.
Routine WheelGrounded::AllowAfter() {
    co_await Wait::Seconds(30);
    canBePlayed = true;
}

void WheelGrounded::SetBrakeButton(bool on) {
    if (!brakeButton) return;
    brakeButton->interactable = on;
    if (auto* img = brakeButton->GetComponent<Image>()) img->raycastTarget = on;
}

void WheelGrounded::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Floor")) return;
    // Only the sound and the prompt wait for the timer; the button below follows the floor from
    // the start.
    if (canBePlayed) {
        if (tyreSound) tyreSound->Play();
        if (SettingsStore* store = SettingsStore::TryActive()) {
            // The stored 1 outlives this component, so later touches skip the prompt.
            if (store->GetInt("Brakes", 0) == 0) {
                Log::Info("Press Brakes");
                if (tutorial) tutorial->SetActive(true);
            }
            store->SetInt("Brakes", 1);
        }
    }
    SetBrakeButton(true);
}

void WheelGrounded::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Floor")) SetBrakeButton(false);
}

}  // namespace sky
