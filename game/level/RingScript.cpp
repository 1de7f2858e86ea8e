#include "game/level/RingScript.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/physics/Collider.hpp"
#include "game/level/GameplayControl.hpp"

namespace sky {

void RingScript::Awake() {
    myAudio = GetComponent<AudioSource>();
    mesh = GetComponent<MeshRenderer>();
}

void RingScript::OnTriggerEnter(Collider& other) {
    // Destroying this script takes effect at the end of the frame; a second
    // collider in the same step must not count the ring again.
    if (destroyRequested() || !other.CompareTag("Body")) return;
    GameplayControl::rings -= 1;
    if (GameplayControl::rings < 0) GameplayControl::rings = 0;
    if (myAudio && ringSound) myAudio->PlayOneShot(ringSound);
    if (mesh) Destroy(mesh);
    mesh = nullptr;
    // The entity stays two seconds so the sound plays out.
    Destroy(&entity(), 2);
    Destroy(this);
}

}  // namespace sky
