#pragma once
#include <unordered_map>

#include "engine/audio/AudioBackend.hpp"

namespace sky {

// Mixes to nowhere but remembers everything it was told, so headless runs
// behave like the window build and tests can see what the output would play.
// Positions are what was last set: nothing advances here, the model does that.
class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        ClipId clip = 0;
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        float position = 0;
        VoiceState state = VoiceState::Stopped;
    };
    struct Clip {
        std::string name;
        std::size_t sampleCount = 0;
        int sampleRate = 0;
    };

    std::string name() const override { return "null"; }

    ClipId UploadClip(const AudioClip& clip) override;
    void ReleaseClip(ClipId clip) override;
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, ClipId clip) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPosition(VoiceId voice, float seconds) override;
    void Play(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    float Position(VoiceId voice) const override;
    VoiceState State(VoiceId voice) const override;

    // Null for an unknown or destroyed voice.
    const Voice* FindVoice(VoiceId voice) const;
    const Clip* FindClip(ClipId clip) const;
    std::size_t voiceCount() const { return voices_.size(); }
    std::size_t clipCount() const { return clips_.size(); }
    // Voices currently in the playing state.
    std::size_t playingCount() const;

private:
    Voice* Get(VoiceId voice);
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<ClipId, Clip> clips_;
    VoiceId nextVoice_ = 1;
    ClipId nextClip_ = 1;
};

}  // namespace sky
