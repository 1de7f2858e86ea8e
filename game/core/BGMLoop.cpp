#include "game/core/BGMLoop.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/core/ClipSynth.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "game/core/_PlayerPrefs.hpp"

namespace sky {

namespace {

bool Registered() {
    return BGMLoop::BGM && !BGMLoop::BGM->destroyRequested() && !BGMLoop::BGM->entity().destroyRequested();
}

}  // namespace

void BGMLoop::Awake() {
    activeScene = 1;
    if (!Registered()) {
        BGM = this;
        music = GetComponent<AudioSource>();
        if (!music) {
            Log::Warning("BGMLoop on '{}': no AudioSource on the entity, the menu stays silent", entity().Path());
        } else if (!music->clip) {
            // A menu built without a music clip still gets the game's own tune.
            music->clip = ClipSynth::Get("menu_music");
            music->loop = true;
        }
        musicOn();
    }
    // Each menu scene brings its own player; the one already playing keeps
    // going and the newcomer leaves.
    if (BGM != this && Entity::FindAllWithTag("BGMLoop").size() > 1) {
        Destroy(&entity());
        return;
    }
    DontDestroyOnLoad(&entity());
}

void BGMLoop::OnDestroy() {
    if (BGM == this) BGM = nullptr;
}

void BGMLoop::musicOn() {
    if (!music) return;
    const float setting = _PlayerPrefs::GetMusic();
    // 0 is never written by the settings slider; a store that holds it still
    // hears the menu music.
    if (setting != 2.0f && setting != 0.0f) return;
    music->ignoreListenerPause = true;
    music->volume = 1;
    if (!music->isPlaying()) music->Play();
}

void BGMLoop::musicOff() {
    if (!music) return;
    music->ignoreListenerPause = false;
    music->volume = 0;
}

}  // namespace sky
