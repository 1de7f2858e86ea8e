/*
 * Fades the engine loops in and out with coroutines that run on after the call that started them.
 * PlayRunningSound also starts the flying loop through PlayFlyingSound and blends idle into
 * running, with isRunningSoundPlayed letting that happen once. The coroutines hold their sources
 * by Handle and test them again after each wait, so a source destroyed during a fade is skipped.
 */
#include "game/aircraft/EngineSound.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "game/core/SoundController.hpp"

namespace sky {

void EngineSound::Start() {
    if (idleEngineSound) idleEngineSound->volume = 1;
}

void EngineSound::PlayIdleSound() {
    if (!idleEngineSound) return;
    idleEngineSound->volume = 0;
    StartCoroutine(PlayIdleEngineSound(idleEngineSound));
}

void EngineSound::PlayRunningSound() {
    if (isRunningSoundPlayed) return;
    // The level music starts with the engine.
    if (SoundController::instance) SoundController::instance->GamePlayMusicOn();
    PlayFlyingSound();
    isRunningSoundPlayed = true;
    if (runningSound) {
        runningSound->volume = 0;
        runningSound->Play();
    }
    StartCoroutine(BlendSound(idleEngineSound, runningSound));
}

void EngineSound::PlayFlyingSound() {
    if (!flyingSound) return;
    flyingSound->volume = 0;
    flyingSound->Play();
    StartCoroutine(PlayIdleEngineSound(flyingSound));
}

Routine EngineSound::PlayIdleEngineSound(AudioSource* audioSource) {
    Handle<AudioSource> src(audioSource);
    if (!src) co_return;
    src->Play();
    const float start = Time::time;
    // The elapsed seconds double as the volume: 0.25 s in, it is 0.25. The loop ends on the first
    // frame at or past 1 s, so the exact 1 is set afterwards.
    for (float e = 0; e < 1; e = Time::time - start) {
        if (!src) co_return;
        src->volume = e;
        co_await Wait::NextFrame();
    }
    if (src) src->volume = 1;
}

Routine EngineSound::BlendSound(AudioSource* audioSource1, AudioSource* audioSource2) {
    Handle<AudioSource> a(audioSource1), b(audioSource2);
    // Fading from the present volume avoids a jump: an idle loop at 0.6 is at 0.3 halfway through.
    const float from = a ? a->volume : 0.0f;
    const float start = Time::time;
    for (float e = 0; e < 1; e = Time::time - start) {
        if (a) a->volume = Mathf::Lerp(from, 0.0f, e);
        if (b) b->volume = Mathf::Lerp(0.0f, 1.0f, e);
        co_await Wait::NextFrame();
    }
    if (a) {
        a->volume = 0;
        a->Stop();
    }
    if (b) b->volume = 1;
}

}  // namespace sky
