#pragma once
#include <cstdint>
#include <string>

namespace sky {

class AudioClip;

// The sound output the audio model drives. The model keeps the truth (what
// plays, where, how loud); a backend only mirrors it. The window build has a
// device backend; headless runs and tests use NullAudioBackend.
class AudioBackend {
public:
    using ClipId = std::uint32_t;   // 0 is never a valid id
    using VoiceId = std::uint32_t;  // 0 is never a valid id
    enum class VoiceState { Stopped, Playing, Paused };

    virtual ~AudioBackend();

    virtual std::string name() const = 0;

    // Copies the clip's samples into the output; the clip may go away after.
    virtual ClipId UploadClip(const AudioClip& clip) = 0;
    virtual void ReleaseClip(ClipId clip) = 0;

    // A voice plays one clip at a time.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void SetClip(VoiceId voice, ClipId clip) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;    // 0..1
    virtual void SetPitch(VoiceId voice, float pitch) = 0;  // > 0
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Seconds into the clip; takes effect at once, playing or not.
    virtual void SetPosition(VoiceId voice, float seconds) = 0;
    virtual void Play(VoiceId voice) = 0;   // from the current position
    virtual void Pause(VoiceId voice) = 0;  // keeps the position
    virtual void Stop(VoiceId voice) = 0;   // back to the start
    virtual float Position(VoiceId voice) const = 0;
    virtual VoiceState State(VoiceId voice) const = 0;
};

}  // namespace sky
