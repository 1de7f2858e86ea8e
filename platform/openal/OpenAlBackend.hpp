#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.hpp"

namespace sky {

// Sound output on the machine's sound device through OpenAL. Clips become
// 16-bit mono buffers, each voice one device source, unpositioned (the game's
// sounds are not placed in space). The audio model decides gain, pitch, loop
// and what plays; this only carries it out.
class OpenAlBackend final : public AudioBackend {
public:
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    std::string name() const override { return "openal"; }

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

    // The device the output opened, as the sound system names it.
    const std::string& deviceName() const;
    std::size_t voiceCount() const;
    std::size_t clipCount() const;
    // Voices backed by a device source; the rest stay silent once the device
    // has no more sources to give.
    std::size_t sourceCount() const;
    // Errors the sound system reported since the device opened.
    int errorCount() const;

private:
    friend std::unique_ptr<AudioBackend> CreateOpenAlBackend();
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Opens the default sound device. Returns null, after one log line, when
// there is none (or it cannot be used): the caller keeps the null output and
// the game runs silent.
std::unique_ptr<AudioBackend> CreateOpenAlBackend();

}  // namespace sky
