/*
 * Stores voices and clips in two maps and applies each call to the stored entry, producing no
 * sound. Ids count up from 1, which leaves 0 free to mean no voice or no clip. Calls that name an
 * unknown voice are ignored, and queries about one answer with stopped at position 0.
 */
#include "engine/audio/NullAudioBackend.hpp"

#include "engine/audio/AudioClip.hpp"

namespace sky {

AudioBackend::ClipId NullAudioBackend::UploadClip(const AudioClip& clip) {
    ClipId id = nextClip_++;
    clips_[id] = Clip{clip.name(), clip.sampleCount(), clip.sampleRate()};
    return id;
}

// Voices that hold this clip keep its id; detaching them first is up to the caller.
void NullAudioBackend::ReleaseClip(ClipId clip) { clips_.erase(clip); }

AudioBackend::VoiceId NullAudioBackend::CreateVoice() {
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// Attaching a clip also stops and rewinds the voice, so SetPosition and Play have to come after
// it. AudioSystem's Sync follows that order.
void NullAudioBackend::SetClip(VoiceId voice, ClipId clip) {
    if (Voice* v = Get(voice)) {
        v->clip = clip;
        v->position = 0;
        v->state = VoiceState::Stopped;
    }
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    if (Voice* v = Get(voice)) v->gain = gain;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Get(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Get(voice)) v->loop = loop;
}

void NullAudioBackend::SetPosition(VoiceId voice, float seconds) {
    if (Voice* v = Get(voice)) v->position = seconds;
}

void NullAudioBackend::Play(VoiceId voice) {
    if (Voice* v = Get(voice)) v->state = VoiceState::Playing;
}

// Pausing a stopped voice leaves it stopped, and the position is kept in either case.
void NullAudioBackend::Pause(VoiceId voice) {
    if (Voice* v = Get(voice))
        if (v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

// Unlike Pause this loses the position, so a later start has to seek first.
void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Get(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

float NullAudioBackend::Position(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v ? v->position : 0.0f;
}

AudioBackend::VoiceState NullAudioBackend::State(VoiceId voice) const {
    const Voice* v = FindVoice(voice);
    return v ? v->state : VoiceState::Stopped;
}

const NullAudioBackend::Voice* NullAudioBackend::FindVoice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Clip* NullAudioBackend::FindClip(ClipId clip) const {
    auto it = clips_.find(clip);
    return it == clips_.end() ? nullptr : &it->second;
}

// Walks all voices on each call; no running count is kept.
std::size_t NullAudioBackend::playingCount() const {
    std::size_t n = 0;
    for (auto& [id, v] : voices_)
        if (v.state == VoiceState::Playing) ++n;
    return n;
}

}  // namespace sky
