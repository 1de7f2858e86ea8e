#include "platform/openal/OpenAlBackend.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

namespace sky {

namespace {

// A broken driver can fail every call of every frame; the first few lines
// say what is wrong, the rest would only bury the log.
constexpr int kErrorLinesLogged = 8;

const char* AlErrorName(ALenum e) {
    switch (e) {
        case AL_INVALID_NAME: return "invalid name";
        case AL_INVALID_ENUM: return "invalid enum";
        case AL_INVALID_VALUE: return "invalid value";
        case AL_INVALID_OPERATION: return "invalid operation";
        case AL_OUT_OF_MEMORY: return "out of memory";
        default: return "unknown error";
    }
}

const char* AlcErrorName(ALCenum e) {
    switch (e) {
        case ALC_NO_ERROR: return "no error reported";
        case ALC_INVALID_DEVICE: return "invalid device";
        case ALC_INVALID_CONTEXT: return "invalid context";
        case ALC_INVALID_ENUM: return "invalid enum";
        case ALC_INVALID_VALUE: return "invalid value";
        case ALC_OUT_OF_MEMORY: return "out of memory";
        default: return "unknown error";
    }
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

struct OpenAlBackend::Impl {
    struct Clip {
        ALuint buffer = 0;
        ALint frames = 0;
        int sampleRate = 0;
    };
    // A voice without a device source (the device ran out) keeps its state
    // here, like the null output, so the model never sees a difference but
    // the silence.
    struct Voice {
        ALuint source = 0;
        bool hasSource = false;
        ClipId clip = 0;
        bool loop = false;
        // Where the next start begins, in frames of the clip.
        ALint startFrame = 0;
        // Started since the last seek or stop: a device source found stopped
        // then ran to its end by itself and must not start over on Play.
        bool started = false;
        VoiceState silentState = VoiceState::Stopped;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    std::unordered_map<ClipId, Clip> clips;
    std::unordered_map<VoiceId, Voice> voices;
    ClipId nextClip = 1;
    VoiceId nextVoice = 1;
    int errors = 0;
    bool reportedOutOfSources = false;

    // Another backend may have made its own context current meanwhile (a
    // swap creates the new output before the old one lets go).
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    bool Check(const char* what) {
        ALenum e = alGetError();
        if (e == AL_NO_ERROR) return true;
        ++errors;
        if (errors <= kErrorLinesLogged)
            Log::Error("sound output: {} failed: {}{}", what, AlErrorName(e),
                       errors == kErrorLinesLogged ? " (further sound errors are not logged)" : "");
        return false;
    }

    Voice* Find(VoiceId id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }
    const Voice* Find(VoiceId id) const {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }
    const Clip* ClipOf(const Voice& v) const {
        auto it = clips.find(v.clip);
        return it == clips.end() ? nullptr : &it->second;
    }

    ALint SourceState(const Voice& v) const {
        ALint state = AL_INITIAL;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state;
    }

    // Stops and detaches the buffer; the source stays for the next clip.
    void Detach(Voice& v) {
        v.clip = 0;
        v.startFrame = 0;
        v.started = false;
        v.silentState = VoiceState::Stopped;
        if (!v.hasSource) return;
        alSourceRewind(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        Check("detaching a clip");
    }

    // Frame `frame` as a place the device can start from, or -1 for the end
    // of a clip that does not loop.
    static ALint Playable(const Clip& c, ALint frame, bool loop) {
        if (frame < c.frames) return frame;
        return loop ? frame % c.frames : -1;
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend() {
    Impl& m = *impl_;
    m.MakeCurrent();
    for (auto& [id, v] : m.voices)
        if (v.hasSource) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
    m.voices.clear();
    for (auto& [id, c] : m.clips) alDeleteBuffers(1, &c.buffer);
    m.clips.clear();
    m.Check("releasing the sound output");
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m.context);
    if (!alcCloseDevice(m.device)) Log::Error("sound output: closing '{}' failed", m.deviceName);
}

AudioBackend::ClipId OpenAlBackend::UploadClip(const AudioClip& clip) {
    Impl& m = *impl_;
    m.MakeCurrent();
    // The device takes 16-bit samples everywhere; float input is an extension.
    // An empty clip still gets one silent frame so offsets and loops stay sane.
    const std::vector<float>& in = clip.samples();
    std::vector<std::int16_t> pcm(std::max<std::size_t>(in.size(), 1), 0);
    for (std::size_t i = 0; i < in.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));

    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!m.Check("making a sound buffer")) return 0;
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip.sampleRate());
    if (!m.Check("uploading a clip")) {
        Log::Error("sound output: clip '{}' ({} samples at {} Hz) could not be uploaded; it will not sound",
                   clip.name(), clip.sampleCount(), clip.sampleRate());
        alDeleteBuffers(1, &buffer);
        alGetError();
        return 0;
    }
    ClipId id = m.nextClip++;
    m.clips[id] = Impl::Clip{buffer, static_cast<ALint>(pcm.size()), clip.sampleRate()};
    return id;
}

void OpenAlBackend::ReleaseClip(ClipId clip) {
    Impl& m = *impl_;
    auto it = m.clips.find(clip);
    if (it == m.clips.end()) return;
    m.MakeCurrent();
    // The device refuses to free a buffer a source still holds.
    for (auto& [id, v] : m.voices)
        if (v.clip == clip) m.Detach(v);
    alDeleteBuffers(1, &it->second.buffer);
    m.Check("releasing a clip");
    m.clips.erase(it);
}

AudioBackend::VoiceId OpenAlBackend::CreateVoice() {
    Impl& m = *impl_;
    m.MakeCurrent();
    Impl::Voice v;
    alGenSources(1, &v.source);
    if (alGetError() == AL_NO_ERROR) {
        v.hasSource = true;
        // Unplaced: heard at the listener, at full level, whatever the distance model.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
        m.Check("setting up a voice");
    } else if (!m.reportedOutOfSources) {
        m.reportedOutOfSources = true;
        Log::Warning("sound output: the device has no more voices ({} in use); further sounds stay silent",
                     sourceCount());
    }
    VoiceId id = m.nextVoice++;
    m.voices[id] = v;
    return id;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
    Impl& m = *impl_;
    auto it = m.voices.find(voice);
    if (it == m.voices.end()) return;
    if (it->second.hasSource) {
        m.MakeCurrent();
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        alDeleteSources(1, &it->second.source);
        m.Check("destroying a voice");
    }
    m.voices.erase(it);
}

void OpenAlBackend::SetClip(VoiceId voice, ClipId clip) {
    Impl& m = *impl_;
    Impl::Voice* v = m.Find(voice);
    if (!v) return;
    m.MakeCurrent();
    m.Detach(*v);
    auto it = m.clips.find(clip);
    if (it == m.clips.end()) return;
    v->clip = clip;
    if (v->hasSource) {
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(it->second.buffer));
        m.Check("setting a voice's clip");
    }
}

void OpenAlBackend::SetGain(VoiceId voice, float gain) {
    Impl& m = *impl_;
    Impl::Voice* v = m.Find(voice);
    if (!v || !v->hasSource) return;
    m.MakeCurrent();
    alSourcef(v->source, AL_GAIN, std::clamp(Finite(gain, 0), 0.0f, 1.0f));
    m.Check("setting a voice's gain");
}

void OpenAlBackend::SetPitch(VoiceId voice, float pitch) {
    Impl& m = *impl_;
    Impl::Voice* v = m.Find(voice);
    if (!v || !v->hasSource) return;
    m.MakeCurrent();
    // The device takes no pitch of 0; the model holds such a voice paused.
    alSourcef(v->source, AL_PITCH, std::clamp(Finite(pitch, 1), 0.01f, 10.0f));
    m.Check("setting a voice's pitch");
}

void OpenAlBackend::SetLoop(VoiceId voice, bool loop) {
    Impl& m = *impl_;
    Impl::Voice* v = m.Find(voice);
    if (!v) return;
    v->loop = loop;
    if (!v->hasSource) return;
    m.MakeCurrent();
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    m.Check("setting a voice's loop");
}

void OpenAlBackend::SetPosition(VoiceId voice, float seconds) {
    Impl& m = *impl_;
    Impl::Voice* v = m.Find(voice);
    if (!v) return;
    const Impl::Clip* c = m.ClipOf(*v);
    if (!c) return;
    // A loop's place is taken round the clip, so a model that counted past the
    // end lands where the device would be; any other clip stops at its end.
    double frames = std::floor(std::max(0.0, static_cast<double>(Finite(seconds, 0))) * c->sampleRate);
    double length = c->frames;
    ALint frame = static_cast<ALint>(v->loop ? std::fmod(frames, length) : std::min(frames, length));
    v->startFrame = frame;
    v->started = false;
    if (!v->hasSource) return;
    m.MakeCurrent();
    ALint state = m.SourceState(*v);
    if (state != AL_PLAYING && state != AL_PAUSED) return;  // applied by the next Play
    ALint at = Impl::Playable(*c, frame, v->loop);
    if (at < 0) {
        // Sought to the very end: the clip is over.
        alSourceStop(v->source);
        v->started = true;
    } else {
        alSourcei(v->source, AL_SAMPLE_OFFSET, at);
        v->started = true;
    }
    m.Check("moving a voice's position");
}

void OpenAlBackend::Play(VoiceId voice) {
    Impl& m = *impl_;
    Impl::Voice* v = m.Find(voice);
    if (!v) return;
    const Impl::Clip* c = m.ClipOf(*v);
    if (!v->hasSource) {
        if (c) v->silentState = VoiceState::Playing;
        return;
    }
    if (!c) return;
    m.MakeCurrent();
    ALint state = m.SourceState(*v);
    if (state == AL_PLAYING) return;  // playing again would start over
    if (state == AL_PAUSED) {
        alSourcePlay(v->source);
        m.Check("resuming a voice");
        return;
    }
    if (v->started) return;  // ran to its end on the device; only a seek or stop rewinds
    v->started = true;
    ALint at = Impl::Playable(*c, v->startFrame, v->loop);
    if (at < 0) return;
    alSourcei(v->source, AL_SAMPLE_OFFSET, at);
    alSourcePlay(v->source);
    m.Check("starting a voice");
}

void OpenAlBackend::Pause(VoiceId voice) {
    Impl& m = *impl_;
    Impl::Voice* v = m.Find(voice);
    if (!v) return;
    if (!v->hasSource) {
        if (v->silentState == VoiceState::Playing) v->silentState = VoiceState::Paused;
        return;
    }
    m.MakeCurrent();
    if (m.SourceState(*v) != AL_PLAYING) return;
    alSourcePause(v->source);
    m.Check("pausing a voice");
}

void OpenAlBackend::Stop(VoiceId voice) {
    Impl& m = *impl_;
    Impl::Voice* v = m.Find(voice);
    if (!v) return;
    v->startFrame = 0;
    v->started = false;
    v->silentState = VoiceState::Stopped;
    if (!v->hasSource) return;
    m.MakeCurrent();
    alSourceRewind(v->source);
    m.Check("stopping a voice");
}

float OpenAlBackend::Position(VoiceId voice) const {
    const Impl& m = *impl_;
    const Impl::Voice* v = m.Find(voice);
    if (!v) return 0;
    const Impl::Clip* c = m.ClipOf(*v);
    if (!c) return 0;
    if (v->hasSource) {
        m.MakeCurrent();
        ALint state = m.SourceState(*v);
        if (state == AL_PLAYING || state == AL_PAUSED) {
            ALint frame = 0;
            alGetSourcei(v->source, AL_SAMPLE_OFFSET, &frame);
            return static_cast<float>(frame) / static_cast<float>(c->sampleRate);
        }
        if (v->started) return 0;  // ran to its end
    }
    return static_cast<float>(v->startFrame) / static_cast<float>(c->sampleRate);
}

AudioBackend::VoiceState OpenAlBackend::State(VoiceId voice) const {
    const Impl& m = *impl_;
    const Impl::Voice* v = m.Find(voice);
    if (!v) return VoiceState::Stopped;
    if (!v->hasSource) return v->silentState;
    m.MakeCurrent();
    switch (m.SourceState(*v)) {
        case AL_PLAYING: return VoiceState::Playing;
        case AL_PAUSED: return VoiceState::Paused;
        default: return VoiceState::Stopped;
    }
}

const std::string& OpenAlBackend::deviceName() const { return impl_->deviceName; }

std::size_t OpenAlBackend::voiceCount() const { return impl_->voices.size(); }

std::size_t OpenAlBackend::clipCount() const { return impl_->clips.size(); }

std::size_t OpenAlBackend::sourceCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->voices.begin(), impl_->voices.end(),
                                                  [](const auto& p) { return p.second.hasSource; }));
}

int OpenAlBackend::errorCount() const { return impl_->errors; }

namespace {

// Opens the default device with the process's standard error going to a
// scratch file. Without a sound card the library (and the system sound
// layer under it) prints a dozen error lines of its own; the player gets our
// one line, and what they said goes to the log, where whoever looks into
// the silence finds it.
ALCdevice* OpenDeviceQuietly() {
    std::FILE* scratch = std::tmpfile();
    const int saved = scratch ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(fileno(scratch), STDERR_FILENO) < 0) {
        if (saved >= 0) close(saved);
        if (scratch) std::fclose(scratch);
        return alcOpenDevice(nullptr);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);

    std::rewind(scratch);
    std::string line;
    for (int c; (c = std::fgetc(scratch)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty()) Log::Info("sound library: {}", line);
        line.clear();
    }
    if (!line.empty()) Log::Info("sound library: {}", line);
    std::fclose(scratch);
    return device;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlBackend() {
    ALCdevice* device = OpenDeviceQuietly();
    if (!device) {
        const char* drivers = std::getenv("ALSOFT_DRIVERS");
        Log::Warning("no sound device: running silent (the default sound output could not be opened{})",
                     drivers && *drivers ? fmt::format("; ALSOFT_DRIVERS={}", drivers) : std::string());
        return nullptr;
    }
    const ALCchar* named = alcGetString(device, ALC_DEVICE_SPECIFIER);
    std::string deviceName = named ? named : "unnamed device";

    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warning("no sound device: running silent ('{}' opened but gave no context: {})", deviceName,
                     AlcErrorName(alcGetError(device)));
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Nothing is placed in space: no distance fall-off, the listener's gain
    // stays 1 (the model folds the listener volume into each voice).
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1);
    alGetError();

    auto impl = std::make_unique<OpenAlBackend::Impl>();
    impl->device = device;
    impl->context = context;
    impl->deviceName = deviceName;
    Log::Info("sound output: '{}'", deviceName);
    return std::unique_ptr<AudioBackend>(new OpenAlBackend(std::move(impl)));
}

}  // namespace sky
