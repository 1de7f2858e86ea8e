#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class AudioSource;

// Three engine loops (idle, running, flying) layered with one-second fades.
class EngineSound final : public Component {
public:
    AudioSource* idleEngineSound = nullptr;
    AudioSource* runningSound = nullptr;
    AudioSource* flyingSound = nullptr;
    bool isRunningSoundPlayed = false;  // the running and flying loops were started

    // Every engine switch press: the idle loop again from silence.
    void PlayIdleSound();
    // Every step with throttle; only the first call does anything.
    void PlayRunningSound();
    void PlayFlyingSound();
    // Fades a out and b in over one second of game time.
    Routine BlendSound(AudioSource* audioSource1, AudioSource* audioSource2);
    // Starts the source and fades it in over one second of game time.
    Routine PlayIdleEngineSound(AudioSource* audioSource);

    void Start() override;
    std::string TypeName() const override { return "EngineSound"; }
};

}  // namespace sky
