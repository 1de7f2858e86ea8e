/*
 * Turns the state of registered audio sources into as few backend calls as it can. The input phase
 * advances the active sources; the end of the frame compares each track with the link holding what
 * its voice was last sent, and sends the differences. Voices are made and clips uploaded when a
 * track first needs them, and freed once their source, shot or clip is gone. Voice and clip ids
 * belong to one backend, so they are cleared before that backend is replaced or destroyed.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {

using VoiceId = AudioBackend::VoiceId;
using ClipId = AudioBackend::ClipId;
using VoiceState = AudioBackend::VoiceState;

namespace {

// What was last sent to one backend voice, so a frame only sends changes.
struct VoiceLink {
    std::uint64_t trackId = 0;
    VoiceId voice = 0;
    bool fresh = true;  // nothing sent yet: send everything
    std::uint32_t serial = 0;
    ClipId clip = 0;
    float gain = 0;
    float pitch = 0;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
};

// `raw` is only compared, never dereferenced: a new source may reuse a dead one's address, so a
// match counts only while `handle` is alive.
struct Record {
    Handle<AudioSource> handle;
    const AudioSource* raw = nullptr;
    std::vector<VoiceLink> links;  // links[0] is the main clip's, once made
};

// Held weakly, so the cache does not keep a clip in memory.
struct ClipEntry {
    std::weak_ptr<AudioClip> clip;
    ClipId id = 0;
};

}  // namespace

struct AudioSystem::Impl {
    std::vector<Record> records;
    std::unordered_map<const AudioClip*, ClipEntry> clips;

    ClipId ClipFor(AudioBackend& b, const std::shared_ptr<AudioClip>& clip) {
        if (!clip) return 0;
        auto it = clips.find(clip.get());
        if (it != clips.end()) {
            // An expired entry locks to null, which cannot equal the non-null `clip`, so it falls
            // through to a fresh upload.
            if (it->second.clip.lock() == clip) return it->second.id;
            // A new clip at the address of one that has gone.
            Release(b, it->second.id);
            clips.erase(it);
        }
        ClipId id = b.UploadClip(*clip);
        clips[clip.get()] = ClipEntry{clip, id};
        return id;
    }

    // Leaves the entry in `clips` for the caller to erase.
    void Release(AudioBackend& b, ClipId id) {
        // Detach first: an output may refuse to free a buffer a voice still holds.
        for (Record& r : records)
            for (VoiceLink& l : r.links)
                if (l.clip == id && l.voice) {
                    b.Stop(l.voice);
                    b.SetClip(l.voice, 0);
                    // Forgetting the clip makes the next Sync attach one again and seek.
                    l.clip = 0;
                    l.state = VoiceState::Stopped;
                }
        b.ReleaseClip(id);
    }

    void ReleaseExpiredClips(AudioBackend& b) {
        for (auto it = clips.begin(); it != clips.end();) {
            if (it->second.clip.expired()) {
                Release(b, it->second.id);
                it = clips.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Zeroing the voice makes a second call do nothing, which Push relies on for links it has
    // moved.
    static void DropVoice(AudioBackend& b, VoiceLink& l) {
        if (!l.voice) return;
        b.Stop(l.voice);
        b.DestroyVoice(l.voice);
        l.voice = 0;
    }

    void Sync(AudioBackend& b, VoiceLink& l, const AudioSource& s, const AudioSource::Track& t, bool loop) {
        if (!l.voice) {
            l.voice = b.CreateVoice();
            l.fresh = true;
        }
        bool held = s.paused_ || s.held();
        // A rate of zero pauses the voice instead of being sent as a pitch: a source pitch of -1
        // gives rate 0, state Paused and a sent pitch of 0.01.
        float rate = Mathf::Clamp(s.pitch, 0.0f, 3.0f);
        VoiceState want = VoiceState::Stopped;
        if (t.active && t.delay <= 0) want = (held || rate <= 0) ? VoiceState::Paused : VoiceState::Playing;

        float listener = s.ignoreListenerVolume ? 1.0f : Mathf::Clamp01(AudioListener::volume);
        // `volumeScale` may exceed 1, but the product may not: volume 0.8, scale 2 and listener 1
        // give 1.6, sent as 1.
        float gain = s.mute ? 0.0f : Mathf::Clamp01(Mathf::Clamp01(s.volume) * t.volumeScale * listener);
        float pitch = std::max(rate, 0.01f);
        if (l.fresh || gain != l.gain) b.SetGain(l.voice, l.gain = gain);
        if (l.fresh || pitch != l.pitch) b.SetPitch(l.voice, l.pitch = pitch);
        if (l.fresh || loop != l.loop) b.SetLoop(l.voice, l.loop = loop);

        bool restart = l.fresh || t.serial != l.serial;
        if (want == VoiceState::Stopped) {
            if (l.state != VoiceState::Stopped) b.Stop(l.voice);
            l.state = VoiceState::Stopped;
            // Keep the serial unseen, so a countdown ending later still seeks.
            l.fresh = false;
            // Leaving before ClipFor means a track still in its delay uploads nothing yet.
            return;
        }
        ClipId clip = ClipFor(b, t.clip);
        if (clip != l.clip) {
            b.SetClip(l.voice, l.clip = clip);
            l.state = VoiceState::Stopped;
            restart = true;
        }
        // Position goes out only here. A voice that simply keeps playing is not seeked again, so a
        // jump in `t.time` reaches the output only with a new serial, a new clip or a start from
        // Stopped.
        if (restart || l.state == VoiceState::Stopped) {
            b.SetPosition(l.voice, static_cast<float>(t.time));
            l.serial = t.serial;
            l.state = VoiceState::Paused;  // positioned, not yet running
        }
        // A restarted voice was just marked Paused, so a track that should play gets a new Play
        // even if it was playing before.
        if (want != l.state) {
            if (want == VoiceState::Playing) b.Play(l.voice);
            else b.Pause(l.voice);
            l.state = want;
        }
        l.fresh = false;
    }

    void Push(AudioBackend& b) {
        for (std::size_t i = 0; i < records.size();) {
            Record& r = records[i];
            const AudioSource* s = r.handle.get();
            if (!s) {
                for (VoiceLink& l : r.links) DropVoice(b, l);
                // `i` stays put because the next record slides into this slot; `r` is dangling
                // from here on.
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (r.links.empty()) {
                if (!s->main_.active && s->shots_.empty()) {
                    ++i;
                    continue;  // nothing played yet: no voice needed
                }
                // Made even when only one-shots play, so that index 0 is reserved for the main
                // clip.
                r.links.push_back(VoiceLink{});
            }
            Sync(b, r.links[0], *s, s->main_, s->loop);
            // One-shots: keep the links of live shots, in order, and free the rest.
            std::vector<VoiceLink> kept;
            // Copied after Sync, so the copy carries the new voice id and sent values.
            kept.push_back(r.links[0]);
            // With links for shots 7, 8, 9 and live shots 8, 9, 10, shots 8 and 9 keep their
            // voices, 10 gets a new one and 7 is dropped below.
            for (const AudioSource::Track& t : s->shots_) {
                auto it = std::find_if(r.links.begin() + 1, r.links.end(),
                                       [&](const VoiceLink& l) { return l.trackId == t.id; });
                VoiceLink l;
                if (it != r.links.end()) {
                    l = *it;
                    it->voice = 0;  // moved into `kept`
                } else {
                    l.trackId = t.id;
                }
                Sync(b, l, *s, t, false);
                kept.push_back(l);
            }
            for (std::size_t k = 1; k < r.links.size(); ++k) DropVoice(b, r.links[k]);
            r.links = std::move(kept);
            ++i;
        }
        // Runs after the syncs, once ended tracks have let go of their clips.
        ReleaseExpiredClips(b);
    }

    // Records and track ids survive with blank links, so the next Push recreates the voices and
    // sends everything. Voices go before clips, so no voice still holds a buffer being freed.
    void Clear(AudioBackend& b) {
        for (Record& r : records)
            for (VoiceLink& l : r.links) {
                DropVoice(b, l);
                l = VoiceLink{l.trackId};
            }
        for (auto& [ptr, e] : clips) b.ReleaseClip(e.id);
        clips.clear();
    }
};

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()), impl_(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem() { impl_->Clear(*backend_); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // Must run on the old backend, which is the one that issued these ids.
    impl_->Clear(*backend_);
    backend_ = std::move(backend);
}

// Registering a live source twice does nothing. A dead record at the same address is left for Push
// to remove.
void AudioSystem::Register(AudioSource& source) {
    for (const Record& r : impl_->records)
        if (r.raw == &source && r.handle.alive()) return;
    impl_->records.push_back(Record{Handle<AudioSource>(&source), &source, {}});
}

void AudioSystem::Advance(double realSeconds) {
    // By index: nothing here adds sources, but a stale record is skipped safely.
    for (std::size_t i = 0; i < impl_->records.size(); ++i)
        if (AudioSource* s = impl_->records[i].handle.get())
            if (s->isActiveAndEnabled()) s->Advance(realSeconds);
}

void AudioSystem::Push() { impl_->Push(*backend_); }

AudioBackend::VoiceId AudioSystem::MainVoiceOf(const AudioSource& source) const {
    for (const Record& r : impl_->records)
        if (r.raw == &source && r.handle.alive()) return r.links.empty() ? 0 : r.links[0].voice;
    return 0;
}

// Counts handles, not records, since dead records stay until the next Push.
std::size_t AudioSystem::sourceCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->records.begin(), impl_->records.end(),
                                                  [](const Record& r) { return r.handle.alive(); }));
}

// Unscaled time keeps sound at its own speed when game time is slowed or stopped.
void AudioSystem::OnInput() { Advance(Time::unscaledDeltaTime); }

void AudioSystem::OnEndFrame() { Push(); }

}  // namespace sky
