#include "game/core/SoundController.hpp"

#include <string_view>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "game/core/ClipSynth.hpp"
#include "game/core/_PlayerPrefs.hpp"

namespace sky {

namespace {

// A source the scene left without a clip gets the game's synthesised sound
// for its role, so a half-built level is never silent.
void FillClip(AudioSource* source, std::string_view clipName) {
    if (!source || source->clip) return;
    source->clip = ClipSynth::Get(clipName);
    source->loop = ClipSynth::IsLoop(clipName);
}

// Outcome jingles and clicks must be heard while the world's sounds are paused.
void PlayExempt(AudioSource* source, const char* what) {
    if (!source) {
        Log::Warning("SoundController: no {} source is set", what);
        return;
    }
    source->volume = _PlayerPrefs::GetSound() - 1.0f;
    source->ignoreListenerPause = true;
    source->Play();
}

}  // namespace

std::span<const SoundSlot> SoundController::Slots() {
    static const SoundSlot slots[] = {
        {"Button", "button_click", &SoundController::normalBtnSound},
        {"LevelComplete", "level_complete", &SoundController::levelCompleteSound},
        {"LevelFailed", "level_fail", &SoundController::levelFailedSound},
        {"Music", "gameplay_music", &SoundController::GamePlayBGMusic},
        {"Collect", "coin", &SoundController::CollectSound},
        {"ClearForLanding", "radio_landing", &SoundController::clearForLanding},
        {"ClearTakeOff", "radio_takeoff", &SoundController::clearTakeOff},
        {"WaterSplash", "splash", &SoundController::WaterSplash},
        {"BuildingDemolish", "explosion", &SoundController::buildingDemolish},
        {"GroundHit", "ground_hit", &SoundController::groundHit},
    };
    return slots;
}

void SoundController::Awake() {
    instance = this;
    for (const SoundSlot& slot : Slots()) FillClip(this->*slot.source, slot.clip);
}

void SoundController::Start() { SetSettings(); }

void SoundController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundController::SetSettings() { AudioListener::pause = _PlayerPrefs::GetSound() == 1.0f; }

void SoundController::GamePlayMusicOn() {
    const float setting = _PlayerPrefs::GetMusic();
    if (setting != 2.0f) return;
    if (!GamePlayBGMusic) {
        Log::Warning("SoundController: no level music source is set");
        return;
    }
    if (!GamePlayBGMusic->isPlaying()) GamePlayBGMusic->Play();
    GamePlayBGMusic->ignoreListenerPause = true;
    GamePlayBGMusic->volume = setting - 1.0f;
}

void SoundController::GamePlayMusicOff() {
    if (!GamePlayBGMusic) return;
    // It keeps running silently, so switching it on again picks up the loop
    // where it is instead of restarting it.
    GamePlayBGMusic->ignoreListenerPause = false;
    GamePlayBGMusic->volume = 0;
}

void SoundController::PlayNormalButtonSound() { PlayExempt(normalBtnSound, "button"); }
void SoundController::PlayLevelCompleteSound() { PlayExempt(levelCompleteSound, "level complete"); }
void SoundController::PlayLevelFailSound() { PlayExempt(levelFailedSound, "level failed"); }

}  // namespace sky
