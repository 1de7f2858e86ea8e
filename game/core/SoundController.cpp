#include "game/core/SoundController.hpp"

#include <string_view>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/core/ClipSynth.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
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

void SoundController::Awake() {
    instance = this;
    FillClip(normalBtnSound, "button_click");
    FillClip(levelCompleteSound, "level_complete");
    FillClip(levelFailedSound, "level_fail");
    FillClip(GamePlayBGMusic, "gameplay_music");
    FillClip(CollectSound, "ring_chime");
    FillClip(clearForLanding, "radio_landing");
    FillClip(clearTakeOff, "radio_takeoff");
    FillClip(WaterSplash, "splash");
    FillClip(buildingDemolish, "explosion");
    FillClip(groundHit, "ground_hit");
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
