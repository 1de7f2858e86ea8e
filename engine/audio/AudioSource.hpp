#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace sky {

class AudioClip;

// Plays clips. The source itself keeps what plays and where (so headless runs
// and tests can ask), and the AudioSystem mirrors that into the sound output.
//
// The play position moves with real time (Time::unscaledDeltaTime × pitch),
// not game time: sound goes on at time scale 0, the way players expect from a
// paused game's menu music and dialog clicks. Only AudioListener::pause holds
// a source, and only one without ignoreListenerPause.
class AudioSource final : public Component {
public:
    // The clip Play() and PlayDelayed() start; a playing clip goes on to its
    // end even if this field changes meanwhile.
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // 0..3, the speed the position moves at; 0 holds it
    bool loop = false;
    // Plays the clip each time the source becomes active and enabled. Off by
    // default: most of the game's sources are event sounds a builder would
    // not want to hear at scene start.
    bool playOnAwake = false;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    bool mute = false;

    // Starts the clip from the beginning, at once.
    void Play();
    // Starts the clip from the beginning after `seconds` of real time (a held
    // source's countdown waits too). Calling it again restarts the countdown.
    void PlayDelayed(float seconds);
    // Plays another clip once on top, at volume × volumeScale; it does not
    // touch the main clip and ends by itself.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
    // Ends the main clip and every one-shot; the position goes back to 0.
    void Stop();
    void Pause();
    void UnPause();

    // Started and not ended, stopped or paused by Pause(); true during a
    // PlayDelayed countdown and while AudioListener::pause holds the source.
    bool isPlaying() const;
    // Playing and actually moving right now: not counting down a delay and not
    // held by the global pause (it may still be muted or at volume 0).
    bool isSounding() const;
    bool isPaused() const { return paused_; }
    // Seconds left before a PlayDelayed start; 0 when none is pending.
    float delayRemaining() const { return static_cast<float>(main_.delay); }
    // Seconds into the main clip.
    float time() const { return static_cast<float>(main_.time); }
    void SetTime(float seconds);
    // The clip the main voice is playing (or last played).
    const std::shared_ptr<AudioClip>& playingClip() const { return main_.clip; }
    int oneShotCount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "AudioSource"; }
    std::string DebugInfo() const override;

private:
    friend class AudioSystem;
    struct Track {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double time = 0;
        double delay = 0;
        bool active = false;
        std::uint32_t serial = 0;  // bumped by each fresh start or seek
        std::uint64_t id = 0;      // 0 for the main clip
    };

    // Moves every track on by `realSeconds`; called by the AudioSystem.
    void Advance(double realSeconds);
    bool held() const;
    bool CanPlay(const char* what) const;
    void Start(double delay);

    Track main_;
    std::vector<Track> shots_;
    std::uint64_t nextShotId_ = 1;
    bool paused_ = false;
};

}  // namespace sky
