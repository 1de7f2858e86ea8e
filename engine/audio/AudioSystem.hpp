#pragma once
#include <cstddef>
#include <memory>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/Engine.hpp"

namespace sky {

class AudioSource;

// Moves every audio source along each frame and mirrors what they play into
// the sound output. Created by the first source that wakes; starts on a
// NullAudioBackend until the window build hands it a device backend.
//
// Sources advance at the start of the frame (input phase) by the frame's
// real length, so a clip started during a frame reads time 0 until the next;
// the output is brought in line at the end of the frame, after destroys, so
// anything a frame started or stopped reaches the speakers together.
class AudioSystem final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Audio;
    AudioSystem();
    ~AudioSystem() override;

    // Swaps the output; every voice is rebuilt on the new one at the next push.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() const { return *backend_; }

    void Register(AudioSource& source);
    // Advances every active source by `realSeconds`.
    void Advance(double realSeconds);
    // Mirrors every source into the backend (gain = volume × listener volume).
    void Push();

    // The backend voice of a source's main clip, or 0 when it has none yet.
    AudioBackend::VoiceId MainVoiceOf(const AudioSource& source) const;
    // Live sources known to the system.
    std::size_t sourceCount() const;

    void OnInput() override;
    void OnEndFrame() override;

private:
    struct Impl;
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
