#pragma once
#include <span>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class AudioSource;
class SoundController;

// One of the level scene's shared sounds: the child of "Sounds" that holds its
// source, the clip it plays and the controller's field that points at it.
struct SoundSlot {
    const char* entity;
    const char* clip;
    AudioSource* SoundController::*source;
};

// The level scene's shared sounds and the "Sound"/"Music" settings applied
// to them. The last one created is `instance`.
class SoundController final : public Component {
public:
    static inline SoundController* instance = nullptr;
    static inline const ClassState classState{"SoundController", instance};

    // Editor-set sources.
    AudioSource* normalBtnSound = nullptr;
    AudioSource* levelCompleteSound = nullptr;
    AudioSource* levelFailedSound = nullptr;
    AudioSource* GamePlayBGMusic = nullptr;
    AudioSource* CollectSound = nullptr;
    AudioSource* clearForLanding = nullptr;
    AudioSource* clearTakeOff = nullptr;
    AudioSource* WaterSplash = nullptr;
    AudioSource* buildingDemolish = nullptr;
    AudioSource* groundHit = nullptr;

    // Pauses all audio when "Sound" is exactly 1, resumes it otherwise.
    void SetSettings();
    // Starts the level music when "Music" is exactly 2.
    void GamePlayMusicOn();
    // The level music goes on silently: volume 0, no pause exemption.
    void GamePlayMusicOff();
    // These play from the start at the sound volume ("Sound" − 1), heard
    // even while all other audio is paused.
    void PlayNormalButtonSound();
    void PlayLevelCompleteSound();
    void PlayLevelFailSound();

    // Every slot, in the order the level scene creates them; a source left
    // without a clip gets its slot's clip on Awake.
    static std::span<const SoundSlot> Slots();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "SoundController"; }
};

}  // namespace sky
