/*
 * Builds the scene's sounds from the controller's own slot table, so a slot added there needs no
 * change here.
 */
#include "scenes/gameplay/LevelSounds.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "game/core/ClipSynth.hpp"
#include "game/core/SoundController.hpp"

namespace sky {

SoundController* LevelSounds::Build(Entity& root) {
    Entity* e = Entity::Create("Sounds", &root);
    auto* sc = e->AddComponent<SoundController>();
    for (const SoundSlot& slot : SoundController::Slots()) {
        auto* s = Entity::Create(slot.entity, e)->AddComponent<AudioSource>();
        s->clip = ClipSynth::Get(slot.clip);
        s->loop = ClipSynth::IsLoop(slot.clip);
        // The slot holds a pointer to member, so each pass fills the controller field its row
        // names.
        sc->*slot.source = s;
    }
    return sc;
}

}  // namespace sky
