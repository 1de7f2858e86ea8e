/*
 * Keeps what a source plays as one main track plus a list of one-shot tracks, and moves them by
 * real seconds. Play and PlayDelayed reset the main track through Start, while PlayOneShot appends
 * a track of its own. Awake registers the source with the AudioSystem, which calls Advance to
 * count down delays and wrap or end tracks. One paused_ flag covers all tracks, and a raised
 * serial marks a jump in the main track's position.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {

namespace {

// A source asked to layer more one-shots than this (a click every frame, say)
// drops its oldest: nobody can hear the difference and the voices stay bounded.
constexpr std::size_t kMaxOneShots = 16;

// Returns false once the track has ended.
bool AdvanceTrack(double& time, double& delay, double length, double dt, float rate, bool looping) {
    // The countdown runs in real time, untouched by rate. With 0.1 s of delay left and a dt of
    // 0.25, the track starts within this frame and moves 0.15 s times the rate.
    if (delay > 0) {
        delay -= dt;
        if (delay > 0) return true;
        dt = -delay;  // the part of the frame after the countdown ran out
        delay = 0;
    }
    time += dt * rate;
    if (time < length) return true;
    // Keeps the overshoot: a 2 s loop that reaches 2.5 goes on at 0.5. An empty clip ends even
    // when looping, since fmod by 0 gives NaN.
    if (looping && length > 0) {
        time = std::fmod(time, length);
        return true;
    }
    time = 0;
    return false;
}

}  // namespace

void AudioSource::Awake() {
    if (Engine* e = Engine::TryCurrent()) e->System<AudioSystem>().Register(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::held() const { return AudioListener::pause && !ignoreListenerPause; }

bool AudioSource::CanPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}': {} ignored, the source is disabled or its entity inactive",
                     entity().Path(), what);
        return false;
    }
    return true;
}

void AudioSource::Start(double delay) {
    if (!clip) {
        Log::Warning("AudioSource on '{}': nothing to play, no clip is set", entity().Path());
        return;
    }
    main_.clip = clip;
    main_.volumeScale = 1;
    main_.time = 0;
    // Negative and NaN delays start at once.
    main_.delay = delay > 0 ? delay : 0;
    main_.active = true;
    // Restarting the same clip at time 0 could otherwise leave the track looking unchanged.
    ++main_.serial;
    paused_ = false;
}

void AudioSource::Play() {
    if (CanPlay("Play()")) Start(0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (CanPlay("PlayDelayed()")) Start(seconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!CanPlay("PlayOneShot()")) return;
    if (!shot) {
        Log::Warning("AudioSource on '{}': PlayOneShot() was given no clip", entity().Path());
        return;
    }
    // Shots are appended, so the first is the oldest.
    if (shots_.size() >= kMaxOneShots) shots_.erase(shots_.begin());
    Track t;
    t.clip = std::move(shot);
    t.volumeScale = std::max(0.0f, volumeScale);
    t.active = true;
    t.serial = 1;
    // Erasing shifts the list, so a shot is known by its id, not its index; ids start at 1 because
    // 0 is the main track.
    t.id = nextShotId_++;
    shots_.push_back(std::move(t));
    paused_ = false;
}

void AudioSource::Stop() {
    main_.active = false;
    main_.time = 0;
    main_.delay = 0;
    shots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // Pausing an idle source does nothing, so it never reports itself paused.
    if (main_.active || !shots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const { return !paused_ && (main_.active || !shots_.empty()); }

bool AudioSource::isSounding() const {
    if (paused_ || held()) return false;
    // A main track still counting down is silent, but one-shots may sound meanwhile.
    if (main_.active && main_.delay <= 0) return true;
    return !shots_.empty();
}

void AudioSource::SetTime(float seconds) {
    // Uses the track's clip, not the public field; before the first start there is no length to
    // clamp against.
    if (!main_.clip) return;
    double len = main_.clip->length();
    main_.time = std::clamp(static_cast<double>(seconds), 0.0, len);
    ++main_.serial;
}

int AudioSource::oneShotCount() const { return static_cast<int>(shots_.size()); }

void AudioSource::Advance(double realSeconds) {
    if (paused_ || held() || realSeconds <= 0) return;
    float rate = Mathf::Clamp(pitch, 0.0f, 3.0f);
    if (main_.active) {
        bool wasDelayed = main_.delay > 0;
        main_.active = AdvanceTrack(main_.time, main_.delay, main_.clip->length(), realSeconds, rate, loop);
        // A countdown that ran out mid-frame starts the voice part-way in.
        if (wasDelayed && main_.delay <= 0 && main_.active) ++main_.serial;
    }
    for (Track& t : shots_)
        t.active = AdvanceTrack(t.time, t.delay, t.clip->length(), realSeconds, rate, false);
    // Ended shots are removed, while an ended main track keeps its clip for playingClip().
    std::erase_if(shots_, [](const Track& t) { return !t.active; });
}

std::string AudioSource::DebugInfo() const {
    // The countdown is tested before the global hold, so a held source with a pending start shows
    // as delayed.
    const char* state = !isPlaying()          ? (paused_ ? "paused" : "stopped")
                        : main_.delay > 0     ? "delayed"
                        : held()              ? "held"
                                              : "playing";
    return fmt::format("clip={} {} t={:.2f} vol={:.2f} pitch={:.2f}{}{}", clip ? clip->name() : "-", state,
                       main_.time, volume, pitch, loop ? " loop" : "",
                       shots_.empty() ? "" : fmt::format(" shots={}", shots_.size()));
}

}  // namespace sky
