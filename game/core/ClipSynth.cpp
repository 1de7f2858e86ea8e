/*
 * Builds the game's sound effects, engine loops and music as sample buffers computed in code. A
 * caller names a clip; Get returns the cached one or has Make look up its builder in the registry,
 * and the builder mixes tones and noise, filters, sets the level and hands the buffer to Finish.
 * Loops use ProcessLoop and pass true as the last MixIn argument so that the end runs into the
 * start, while one-shots pass false and have their edges faded. Every noisy clip seeds its own
 * generator with a fixed number, so adding or reordering random draws changes how it sounds.
 */
#include "game/core/ClipSynth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/SynthKit.hpp"
#include "engine/core/Log.hpp"

namespace sky {

namespace {

using Kit = SynthKit;
using Buffer = std::vector<float>;
constexpr float kTau = Kit::kTau;
// A float copy for the sample arithmetic; Finish passes on the kit's own constant.
constexpr float kRate = static_cast<float>(Kit::kRate);

std::shared_ptr<AudioClip> Finish(std::string name, Buffer b) {
    return AudioClip::Create(std::move(name), std::move(b), Kit::kRate);
}

// One note with a few harmonics and a plucked envelope; it lasts until it has
// faded to silence (-60 dB), so callers need not guess its length.
Buffer Pluck(float hz, float decay, const std::vector<float>& harmonics, float attack = 0.004f) {
    // The level falls by e for every decay seconds, and e to the power -6.9 is about 0.001. An
    // attack of 0.006 and a decay of 0.45 give 0.006 + 3.105, so about 3.11 s.
    const int n = Kit::Samples(attack + decay * 6.9f);
    // At least one sample, so that the note starts at 0 even when the attack rounds to nothing.
    const int rise = std::max(1, Kit::Samples(attack));
    Buffer v(static_cast<std::size_t>(n));
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
        float k = static_cast<float>(h + 1);
        // Partials near half the sample rate would fold back as false low tones. The harmonics
        // only go up from here, so the loop can stop instead of skipping.
        if (hz * k > kRate * 0.45f) break;
        Kit::Phasor osc(hz * k);
        // Upper harmonics die sooner, which is what makes a pluck mellow out.
        float amp = harmonics[h], fade = std::exp(-(k - 1) * 0.625f / decay / kRate);
        // This fade comes on top of the common envelope below. The first harmonic has a factor of
        // 1 and gets no extra fade; the third loses 1.25/decay per second more, so it dies 2.25
        // times as fast as the first.
        for (float& s : v) {
            s += amp * osc.Next();
            amp *= fade;
        }
    }
    // A factor per sample: after decay seconds of repeated multiplying, env is down to 1/e, about
    // 0.37. It starts to fall only once the attack is over.
    float env = 1, fall = std::exp(-1.0f / (decay * kRate));
    for (int i = 0; i < n; ++i) {
        if (i < rise) v[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(rise);
        else v[static_cast<std::size_t>(i)] *= (env *= fall);
    }
    return v;
}

// A bell: inharmonic partials, each with its own fade.
Buffer Bell(float hz, float decay) {
    static const std::array<float, 4> ratio{1.0f, 2.76f, 5.40f, 8.93f};
    static const std::array<float, 4> level{1.0f, 0.45f, 0.22f, 0.10f};
    // The lowest partial fades slowest, so its 6.9 decay times set the length for the others too.
    const int n = Kit::Samples(decay * 6.9f);
    Buffer v(static_cast<std::size_t>(n));
    for (std::size_t p = 0; p < ratio.size(); ++p) {
        if (hz * ratio[p] > kRate * 0.45f) break;
        Kit::Phasor osc(hz * ratio[p]);
        // The first partial fades at 1/decay per second and the fourth at 5.5/decay, so the bright
        // strike soon gives way to a plain hum.
        float amp = level[p], fade = std::exp(-(1.0f + 1.5f * static_cast<float>(p)) / (decay * kRate));
        for (float& s : v) {
            s += amp * osc.Next();
            amp *= fade;
        }
    }
    // Two milliseconds of ramp take the click off the strike; the loop also checks n in case the
    // bell is shorter than that.
    const int rise = Kit::Samples(0.002);
    for (int i = 0; i < rise && i < n; ++i) v[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(rise);
    return v;
}

// A held chord tone: two slightly detuned sines with a slow swell.
Buffer Pad(float hz, float seconds, float attack, float release) {
    // The buffer runs on for five release times after the held part, by which point the tail is
    // below 1 percent. The result is therefore longer than the requested seconds, and the mixer
    // has to overlap it with what follows.
    const int n = Kit::Samples(seconds + release * 5);
    const int rise = Kit::Samples(attack), hold = Kit::Samples(seconds);
    Buffer v(static_cast<std::size_t>(n));
    // At 440 Hz the pair sounds at 439.56 and 440.44, which beats slowly at 0.88 Hz. The third
    // tone, an octave up, is mixed in at a quarter of their level.
    Kit::Phasor a(hz * 0.999f), b(hz * 1.001f), c(hz * 2.0f);
    float env = 1, fall = std::exp(-1.0f / (release * kRate));
    for (int i = 0; i < n; ++i) {
        // env is multiplied down only in the release branch, so the release starts from the full
        // level of 1.
        float e = i < rise ? static_cast<float>(i) / static_cast<float>(rise) : (i < hold ? 1.0f : (env *= fall));
        v[static_cast<std::size_t>(i)] = (a.Next() + b.Next() + 0.25f * c.Next()) * e;
    }
    return v;
}

// White noise under a falling exponential. The generator is the caller's and moves on with each
// call, so successive bursts differ.
Buffer NoiseBurst(Kit::Rng& rng, float seconds, float decay) {
    int n = Kit::Samples(seconds);
    Buffer v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = rng.Noise() * std::exp(-static_cast<float>(i) / kRate / decay);
    return v;
}

// --- engine loops ---

struct EngineVoice {
    float firingHz;    // combustion pulses per second
    float cutoff;      // brightness of the exhaust note
    float roughness;   // how uneven the pulses are
    float hiss;        // intake and mechanical noise
    float propHz;      // propeller wash wobble; 0 for none
    float wash;        // propeller wash level
    // Feeds the unevenness of the pulses as well as both noise layers.
    std::uint64_t seed;
};

// Makes a two-second engine sound from three layers: a train of exhaust pulses, hiss that swells
// with the pulses, and propeller wash. Each is filtered by itself before they are summed.
std::shared_ptr<AudioClip> EngineLoop(const char* name, const EngineVoice& e) {
    constexpr float kLoop = 2.0f;
    const int n = Kit::Samples(kLoop);
    // Whole numbers of cycles per loop for every periodic part: that is what
    // makes the end flow into the start.
    const int cycles = std::max(2, 2 * static_cast<int>(std::lround(e.firingHz * kLoop / 2)));
    // The firing rate is bent to fit a whole, even number of pulses: 23.3 Hz would give 46 pulses
    // and play at 23 Hz. Even matters because strong and weak pulses alternate, and an odd count
    // would put two strong ones together at the seam.
    const float f = static_cast<float>(cycles) / kLoop;
    // Rounds to steps of half a hertz, so that the wobble completes whole turns in two seconds: 7
    // Hz makes 14.
    const float prop = std::round(e.propHz * kLoop) / kLoop;
    Kit::Rng rng(e.seed);
    std::vector<float> amp(static_cast<std::size_t>(cycles));
    // One strength per pulse, drawn beforehand, so that a pulse keeps its strength for its whole
    // length.
    for (float& a : amp) a = 1.0f + e.roughness * rng.Noise();

    Buffer body(static_cast<std::size_t>(n)), hiss(static_cast<std::size_t>(n)), wash(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float phase = f * t;
        float cyc = std::floor(phase);
        float frac = phase - cyc;
        // The remainder keeps the index inside amp if rounding lifts the phase to the full cycle
        // count on the last samples.
        int c = static_cast<int>(cyc) % cycles;
        // Alternate pulses a little stronger, like paired cylinders: the lope
        // that tells a piston engine from a buzz.
        float pulse = std::exp(-frac * 5.0f) * amp[static_cast<std::size_t>(c)] * (c % 2 ? 0.85f : 1.15f);
        // A pulse starts at full strength and has dropped to e to the power -5, under 1 percent,
        // when the next one begins.
        body[static_cast<std::size_t>(i)] = pulse;
        // The floor of 0.3 keeps some hiss between pulses.
        hiss[static_cast<std::size_t>(i)] = rng.Noise() * (0.3f + pulse);
        wash[static_cast<std::size_t>(i)] = rng.Noise();
    }
    auto lp = Kit::Biquad::LowPass(e.cutoff, 1.1f);
    // A filter started from rest would treat the first samples differently from the last and leave
    // a click at the seam, hence the loop form here and on the layers below.
    lp.ProcessLoop(body);
    auto lp2 = Kit::Biquad::LowPass(e.cutoff * 1.5f, 0.7f);
    lp2.ProcessLoop(body);
    auto bp = Kit::Biquad::BandPass(1100, 0.8f);
    bp.ProcessLoop(hiss);
    auto wp = Kit::Biquad::BandPass(420, 1.3f);
    wp.ProcessLoop(wash);

    Buffer mix(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Swings the wash between 0.2 and 1.0 of its level; with no propeller rate it stays
        // steady.
        float wobble = prop > 0 ? 0.6f + 0.4f * std::sin(kTau * prop * t) : 1.0f;
        auto k = static_cast<std::size_t>(i);
        // Only the exhaust layer is clipped, so its drive does not squash the noise.
        mix[k] = Kit::SoftClip(1.6f * body[k]) + e.hiss * hiss[k] + e.wash * wobble * wash[k];
    }
    // The pulses all point one way, which leaves a constant offset. It has to go before the level
    // is set, or it would use up part of the range.
    auto dc = Kit::Biquad::HighPass(30, 0.7071f);
    dc.ProcessLoop(mix);
    Kit::Normalize(mix, 0.7f);
    return Finish(name, std::move(mix));
}

// --- music ---

struct Song {
    float bpm;
    std::vector<std::array<int, 3>> chords;  // one triad per bar (MIDI notes, octave 4)
    std::vector<int> arp;                    // chord-tone indices per arpeggio step (3 = root an octave up)
    // Must be at least 1, as it serves as a divisor; 2 gives eight steps per bar.
    int arpPerBeat;
    bool drums;
    std::uint64_t seed;
};

std::shared_ptr<AudioClip> Music(const char* name, const Song& song) {
    // Rounded to a whole sample so that beats, bars and the loop's end all fall on exact
    // positions. The beat length in seconds is then taken back from this rounded value, which
    // keeps held chords on the same grid.
    const int spb = static_cast<int>(std::lround(kRate * 60.0f / song.bpm));  // samples per beat
    const int bars = static_cast<int>(song.chords.size());
    const int n = spb * 4 * bars;
    const float beat = static_cast<float>(spb) / kRate;
    Buffer mix(static_cast<std::size_t>(n));
    Kit::Rng rng(song.seed);
    // The same few notes come back bar after bar: make each voice once.
    std::map<std::pair<int, int>, Buffer> made;
    // Kinds are 0 pad, 1 bass, 2 bass pickup, 3 arpeggio and 4 kick. The maker runs only for a new
    // kind and note, so whatever it captures must depend on that pair alone. Adding to a std::map
    // leaves references to its elements valid, which bass and kick below rely on.
    auto voice = [&](int kind, int note, const std::function<Buffer()>& make) -> const Buffer& {
        auto [it, fresh] = made.try_emplace({kind, note});
        if (fresh) it->second = make();
        return it->second;
    };

    for (int bar = 0; bar < bars; ++bar) {
        const auto& ch = song.chords[static_cast<std::size_t>(bar)];
        const int barStart = bar * 4 * spb;
        // Pad: the whole chord held through the bar, tails ringing into the next.
        for (int note : ch)
            Kit::MixIn(mix, voice(0, note, [&] { return Pad(Kit::MidiHz(static_cast<float>(note)), beat * 4, 0.35f, 0.5f); }),
                       barStart, 0.05f, true);
        // Bass: the root on beats 1 and 3, a fifth as a pickup on the last half beat.
        const float root = Kit::MidiHz(static_cast<float>(ch[0] - 24));
        // The key is the chord's own root, though the sound lies 24 semitones lower: note 60 is
        // played as 36, about 65 Hz.
        const Buffer& bass = voice(1, ch[0], [&] { return Pluck(root, 0.45f, {1.0f, 0.35f, 0.1f}, 0.006f); });
        for (int b : {0, 2}) Kit::MixIn(mix, bass, barStart + b * spb, 0.32f, true);
        // 1.4983 is 2 to the power 7/12, seven semitones up. The start is three and a half beats
        // into the bar.
        Kit::MixIn(mix, voice(2, ch[0], [&] { return Pluck(root * 1.4983f, 0.2f, {1.0f, 0.3f}, 0.006f); }),
                   barStart + 3 * spb + spb / 2, 0.2f, true);
        // Arpeggio through the chord; every other bar climbs one step higher.
        const int steps = 4 * song.arpPerBeat;
        // The pattern repeats if it is shorter than the bar. Start positions multiply before
        // dividing, so rounding does not build up from step to step.
        for (int s = 0; s < steps; ++s) {
            int idx = song.arp[static_cast<std::size_t>(s) % song.arp.size()];
            int note = idx == 3 ? ch[0] + 12 : ch[static_cast<std::size_t>(idx)];
            // Bars count from 0, so this lifts the next-to-last step of the second, fourth and
            // later even-placed bars by an octave. In the menu tune's second bar that step is the
            // root, 57: it becomes 69, and the octave added below makes it 81, which is 880 Hz.
            if (bar % 2 == 1 && s == steps - 2) note += 12;
            float hz = Kit::MidiHz(static_cast<float>(note + 12));
            // Steps on the beat mix at 0.16 and those between at 0.12.
            float accent = s % song.arpPerBeat == 0 ? 1.0f : 0.75f;
            Kit::MixIn(mix, voice(3, note, [&] { return Pluck(hz, 0.22f, {1.0f, 0.4f, 0.15f, 0.05f}); }),
                       barStart + s * spb / song.arpPerBeat, 0.16f * accent, true);
        }
        if (song.drums) {
            // A soft kick on every beat and a shaker on the off-beats.
            const Buffer& kick = voice(4, 0, [] {
                Buffer k(static_cast<std::size_t>(Kit::Samples(0.25)));
                float ph = 0;
                for (std::size_t i = 0; i < k.size(); ++i) {
                    float t = static_cast<float>(i) / kRate;
                    // The pitch drops from 115 Hz towards 45 within a few hundredths of a second.
                    // Summing the phase sample by sample keeps the wave continuous while its
                    // frequency moves.
                    ph += kTau * (45.0f + 70.0f * std::exp(-t / 0.03f)) / kRate;
                    k[i] = std::sin(ph) * Kit::AttackDecay(t, 0.002f, 0.07f);
                }
                return k;
            });
            for (int b = 0; b < 4; ++b) {
                Kit::MixIn(mix, kick, barStart + b * spb, 0.35f, true);
                // Made anew for each hit instead of being cached, so that no two shakes are the
                // same; the filter is new as well and carries nothing over from the last hit.
                Buffer shaker = NoiseBurst(rng, 0.08f, 0.018f);
                auto hp = Kit::Biquad::HighPass(6000, 0.7071f);
                hp.ProcessAll(shaker);
                Kit::MixIn(mix, shaker, barStart + b * spb + spb / 2, 0.12f, true);
            }
        }
    }
    // Take the edge off the top so the loop sits quietly behind the game.
    auto lp = Kit::Biquad::LowPass(5500, 0.7071f);
    // Runs on the finished mix, with the wrapped tails already in place, and before the level is
    // set because filtering changes the peaks.
    lp.ProcessLoop(mix);
    Kit::Normalize(mix, 0.55f);
    return Finish(name, std::move(mix));
}

// --- registry ---

struct Entry {
    std::function<std::shared_ptr<AudioClip>()> make;
    // Only IsLoop reads this; the builders do not pass it to the clip, so whoever plays the clip
    // has to set looping itself.
    bool loop;
};

// Built on first use. The transparent comparison lets a string_view be looked up without making a
// string, and each key must stay equal to the name its builder gives to Finish.
const std::map<std::string, Entry, std::less<>>& Registry() {
    static const std::map<std::string, Entry, std::less<>> registry{
        {"engine_idle", {ClipSynth::EngineIdle, true}},
        {"engine_run", {ClipSynth::EngineRun, true}},
        {"engine_fly", {ClipSynth::EngineFly, true}},
        {"button_click", {ClipSynth::ButtonClick, false}},
        {"level_complete", {ClipSynth::LevelComplete, false}},
        {"level_fail", {ClipSynth::LevelFail, false}},
        {"splash", {ClipSynth::Splash, false}},
        {"explosion", {ClipSynth::Explosion, false}},
        {"ground_hit", {ClipSynth::GroundHit, false}},
        {"ring_chime", {ClipSynth::RingChime, false}},
        {"tyre_screech", {ClipSynth::TyreScreech, false}},
        {"radio_takeoff", {[] { return ClipSynth::RadioCall(0); }, false}},
        {"radio_landing", {[] { return ClipSynth::RadioCall(1); }, false}},
        {"coin", {ClipSynth::Coin, false}},
        {"menu_music", {ClipSynth::MenuMusic, true}},
        {"gameplay_music", {ClipSynth::GameplayMusic, true}},
    };
    return registry;
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::EngineIdle() {
    // From idle through run to fly the firing rate and brightness rise (24, 42, 62 and 420, 650,
    // 900) while the roughness falls, so a faster engine sounds smoother.
    return EngineLoop("engine_idle", {24, 420, 0.22f, 0.05f, 0, 0, 11});
}

std::shared_ptr<AudioClip> ClipSynth::EngineRun() {
    return EngineLoop("engine_run", {42, 650, 0.12f, 0.08f, 0, 0, 12});
}

std::shared_ptr<AudioClip> ClipSynth::EngineFly() {
    // The only voice with a propeller layer.
    return EngineLoop("engine_fly", {62, 900, 0.06f, 0.10f, 7, 0.35f, 13});
}

std::shared_ptr<AudioClip> ClipSynth::ButtonClick() {
    Kit::Rng rng(21);
    Buffer b(static_cast<std::size_t>(Kit::Samples(0.05)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Two short tones and a still shorter tick of noise: the higher tone fades twice as fast
        // as the lower, leaving a small body after the click.
        b[i] = std::sin(kTau * 2000 * t) * std::exp(-t / 0.006f) + 0.5f * std::sin(kTau * 1150 * t) * std::exp(-t / 0.012f) +
               0.25f * rng.Noise() * std::exp(-t / 0.0015f);
    }
    Kit::FadeEdges(b, 0.0005f, 0.01f);
    Kit::Normalize(b, 0.6f);
    return Finish("button_click", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::LevelComplete() {
    Buffer b(static_cast<std::size_t>(Kit::Samples(2.0)));
    const std::vector<float> tone{1.0f, 0.35f, 0.12f};
    // A rising major arpeggio, then the whole chord with a sparkle on top.
    const std::array<int, 4> run{72, 76, 79, 84};
    for (std::size_t i = 0; i < run.size(); ++i)
        Kit::MixIn(b, Pluck(Kit::MidiHz(static_cast<float>(run[i])), 0.22f, tone), Kit::Samples(0.11 * static_cast<double>(i)), 0.3f, false);
    for (int note : {72, 76, 79, 84})
        Kit::MixIn(b, Pluck(Kit::MidiHz(static_cast<float>(note)), 0.45f, tone, 0.01f), Kit::Samples(0.46), 0.22f, false);
    Kit::MixIn(b, Bell(Kit::MidiHz(91), 0.4f), Kit::Samples(0.5), 0.12f, false);
    // The chord's plucks last about 3.1 s and would run past this two-second buffer, so the end
    // must be faded to avoid a click.
    Kit::FadeEdges(b, 0.001f, 0.2f);
    Kit::Normalize(b, 0.7f);
    return Finish("level_complete", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::LevelFail() {
    Buffer b(static_cast<std::size_t>(Kit::Samples(1.9)));
    const std::vector<float> tone{1.0f, 0.0f, 0.3f, 0.0f, 0.1f};  // hollow, clarinet-like
    // Semitone steps down, 0.3 s apart; the separate last note carries on from 64 at 0.9 s.
    const std::array<int, 3> fall{67, 66, 65};
    for (std::size_t i = 0; i < fall.size(); ++i)
        Kit::MixIn(b, Pluck(Kit::MidiHz(static_cast<float>(fall[i])), 0.18f, tone, 0.015f), Kit::Samples(0.3 * static_cast<double>(i)), 0.35f, false);
    // The last note sags and wavers.
    Buffer last(static_cast<std::size_t>(Kit::Samples(0.95)));
    float ph = 0;
    for (std::size_t i = 0; i < last.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // In semitones: a steady slide of 0.6 per second plus a 5 Hz waver of 0.25 either way,
        // which grows to full depth over the first third of a second.
        float hz = Kit::MidiHz(64.0f - 0.6f * t + 0.25f * std::sin(kTau * 5.0f * t) * std::min(1.0f, t * 3));
        ph += kTau * hz / kRate;
        // The same odd harmonics and weights as tone above, so the last note matches the others.
        float s = std::sin(ph) + 0.3f * std::sin(3 * ph) + 0.1f * std::sin(5 * ph);
        last[i] = s * Kit::AttackDecay(t, 0.02f, 0.4f);
    }
    Kit::MixIn(b, last, Kit::Samples(0.9), 0.35f, false);
    auto lp = Kit::Biquad::LowPass(2200, 0.7071f);
    lp.ProcessAll(b);
    Kit::FadeEdges(b, 0.001f, 0.15f);
    Kit::Normalize(b, 0.65f);
    return Finish("level_fail", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::Splash() {
    Kit::Rng rng(31);
    Buffer b(static_cast<std::size_t>(Kit::Samples(1.3)));
    float y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The crash of water, darkening as it falls back.
        float cutoff = 500 + 3800 * std::exp(-t / 0.18f);
        // The smoothing factor of a one-pole low-pass, worked out anew for each sample because the
        // cutoff slides from 4300 Hz towards 500. Two such stages in a row cut the highs more
        // steeply.
        float a = 1 - std::exp(-kTau * cutoff / kRate);
        y1 += a * (rng.Noise() - y1);
        y2 += a * (y1 - y2);
        // A second, softer swell follows 0.16 s after the first.
        float env = Kit::AttackDecay(t, 0.008f, 0.2f) + 0.3f * Kit::AttackDecay(t - 0.16f, 0.06f, 0.3f);
        b[i] = y2 * env * 2.0f;
    }
    // Bubbles: short rising chirps.
    for (int k = 0; k < 14; ++k) {
        float start = rng.Range(0.08f, 0.95f), dur = rng.Range(0.03f, 0.07f), f0 = rng.Range(500, 1400);
        // Later bubbles are quieter: at 0.6 s the level is down to about 0.37 of its draw.
        float level = rng.Range(0.1f, 0.25f) * std::exp(-start / 0.6f);
        Buffer bub(static_cast<std::size_t>(Kit::Samples(dur)));
        float ph = 0;
        for (std::size_t i = 0; i < bub.size(); ++i) {
            float u = static_cast<float>(i) / static_cast<float>(bub.size());
            // The pitch climbs by up to 60 percent, so a bubble starting at 1000 Hz ends near
            // 1600. The half sine below opens and closes it at zero.
            ph += kTau * f0 * (1 + 0.6f * u) / kRate;
            bub[i] = std::sin(ph) * std::sin(Kit::kTau * 0.5f * u);
        }
        Kit::MixIn(b, bub, Kit::Samples(start), level, false);
    }
    Kit::FadeEdges(b, 0.002f, 0.15f);
    Kit::Normalize(b, 0.75f);
    return Finish("splash", std::move(b));
}

namespace {

// Roar, thump and debris; explosions and crashes differ in the mix.
Buffer Blast(std::uint64_t seed, float seconds, float roar, float roarDecay, float thumpFrom, float debris, float debrisUntil) {
    Kit::Rng rng(seed);
    Buffer b(static_cast<std::size_t>(Kit::Samples(seconds)));
    float y1 = 0, y2 = 0, ph = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float cutoff = 150 + 2500 * std::exp(-t / 0.25f);
        float a = 1 - std::exp(-kTau * cutoff / kRate);
        y1 += a * (rng.Noise() - y1);
        y2 += a * (y1 - y2);
        // The thump slides from thumpFrom towards 32 Hz, again by summing phase.
        ph += kTau * (32 + (thumpFrom - 32) * std::exp(-t / 0.12f)) / kRate;
        b[i] = roar * 2.5f * y2 * Kit::AttackDecay(t, 0.004f, roarDecay) + 0.9f * std::sin(ph) * Kit::AttackDecay(t, 0.003f, 0.3f);
    }
    // Debris 0.5 gives 30 fragments and 1.0 gives 60.
    int bits = static_cast<int>(debris * 60);
    for (int k = 0; k < bits; ++k) {
        // Each fragment is a tiny noise burst tuned to a random band. They start no later than
        // debrisUntil and weaken on the way there, from about 0.5 to 0.18.
        float start = rng.Range(0.03f, debrisUntil);
        Buffer bit = NoiseBurst(rng, 0.03f, 0.005f);
        auto bp = Kit::Biquad::BandPass(rng.Range(900, 3500), 2.0f);
        bp.ProcessAll(bit);
        Kit::MixIn(b, bit, Kit::Samples(start), 0.5f * std::exp(-start / debrisUntil), false);
    }
    // Clipping comes after the debris is mixed in, so all layers are pressed together; the level
    // is set last because clipping changes the peaks.
    for (float& s : b) s = Kit::SoftClip(1.4f * s);
    Kit::FadeEdges(b, 0.001f, 0.3f);
    Kit::Normalize(b, 0.85f);
    return b;
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Explosion() {
    // Long and dominated by the roar, with 30 fragments in the first second. The ground hit below
    // is shorter, has less than half the roar and a lower thump, but twice the fragments.
    return Finish("explosion", Blast(41, 2.6f, 1.0f, 0.55f, 95, 0.5f, 1.0f));
}

std::shared_ptr<AudioClip> ClipSynth::GroundHit() {
    return Finish("ground_hit", Blast(42, 1.5f, 0.45f, 0.3f, 75, 1.0f, 0.8f));
}

std::shared_ptr<AudioClip> ClipSynth::RingChime() {
    Buffer b(static_cast<std::size_t>(Kit::Samples(1.1)));
    Kit::MixIn(b, Bell(Kit::MidiHz(88), 0.35f), 0, 0.5f, false);
    // Seven semitones above the first bell, a fifth, and 0.07 s later.
    Kit::MixIn(b, Bell(Kit::MidiHz(95), 0.4f), Kit::Samples(0.07), 0.45f, false);
    Kit::FadeEdges(b, 0.001f, 0.12f);
    Kit::Normalize(b, 0.6f);
    return Finish("ring_chime", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::TyreScreech() {
    Kit::Rng rng(51);
    Buffer tone(static_cast<std::size_t>(Kit::Samples(0.8))), noise(tone.size());
    float ph = 0, drift = 0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // A random walk that leaks: the factor 0.999 keeps pulling it back towards 0, so the pitch
        // trembles without wandering off.
        drift = 0.999f * drift + 0.8f * rng.Noise();
        float hz = 1750 + 120 * std::sin(kTau * 6.5f * t) + 60 * std::sin(kTau * 11.3f * t) + drift;
        ph += kTau * hz / kRate;
        // Rises for 0.02 s, holds until 0.42 s, then fades to about 1.5 percent at the end.
        float env = t < 0.02f ? t / 0.02f : (t < 0.42f ? 1.0f : std::exp(-(t - 0.42f) / 0.09f));
        tone[i] = (std::sin(ph) + 0.35f * std::sin(2 * ph) + 0.12f * std::sin(3 * ph)) * env;
        noise[i] = rng.Noise() * env;
    }
    auto bp = Kit::Biquad::BandPass(2400, 3.0f);
    // Only the noise is narrowed to a band; the tone joins it unfiltered, and the high-pass then
    // thins out both.
    bp.ProcessAll(noise);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * tone[i] + 1.2f * noise[i];
    auto hp = Kit::Biquad::HighPass(400, 0.7071f);
    hp.ProcessAll(tone);
    Kit::FadeEdges(tone, 0.002f, 0.05f);
    Kit::Normalize(tone, 0.55f);
    return Finish("tyre_screech", std::move(tone));
}

// Squelch, two beeps and a closing squelch. Variant 0 beeps upwards, 1000 then 1250 Hz; any other
// value beeps downwards and uses the second seed and name.
std::shared_ptr<AudioClip> ClipSynth::RadioCall(int variant) {
    Kit::Rng rng(61 + static_cast<std::uint64_t>(variant != 0));
    Buffer b(static_cast<std::size_t>(Kit::Samples(0.9)));
    auto squelch = [&](float from, float to, float level) {
        for (int i = Kit::Samples(from); i < Kit::Samples(to) && i < static_cast<int>(b.size()); ++i) {
            // Runs from 0 to 1 across the burst, so the half sine below fades it in and out.
            float u = (static_cast<float>(i) / kRate - from) / (to - from);
            float crackle = rng.Uniform() < 0.004f ? rng.Range(-3, 3) : 0.0f;
            b[static_cast<std::size_t>(i)] += level * (rng.Noise() + crackle) * std::sin(Kit::kTau * 0.5f * u);
        }
    };
    auto beep = [&](float from, float seconds, float hz) {
        for (int i = 0; i < Kit::Samples(seconds); ++i) {
            float t = static_cast<float>(i) / kRate;
            // Four-millisecond ramps at both ends; the smallest of the three wins, and the clamp
            // below stops a rounding error at the end from going negative.
            float env = std::min({1.0f, t / 0.004f, (seconds - t) / 0.004f});
            std::size_t at = static_cast<std::size_t>(Kit::Samples(from) + i);
            if (at < b.size()) b[at] += 0.5f * std::sin(kTau * hz * t) * std::max(0.0f, env);
        }
    };
    squelch(0.0f, 0.22f, 0.35f);
    float first = variant == 0 ? 1000.0f : 1250.0f, second = variant == 0 ? 1250.0f : 1000.0f;
    beep(0.26f, 0.12f, first);
    beep(0.43f, 0.12f, second);
    squelch(0.6f, 0.88f, 0.2f);
    // A radio's narrow band.
    auto hp = Kit::Biquad::HighPass(320, 0.7071f);
    auto lp = Kit::Biquad::LowPass(3000, 0.7071f);
    // Filtering the whole mix puts beeps and squelch alike into the 320 to 3000 Hz band.
    hp.ProcessAll(b);
    lp.ProcessAll(b);
    Kit::FadeEdges(b, 0.002f, 0.02f);
    Kit::Normalize(b, 0.6f);
    return Finish(variant == 0 ? "radio_takeoff" : "radio_landing", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::Coin() {
    Buffer b(static_cast<std::size_t>(Kit::Samples(0.5)));
    auto square = [](float hz, float t) {
        float s = 0;
        // Odd harmonics up to the seventh, each weighted by 1/k, approximate a square wave; the
        // limit keeps them clear of half the sample rate.
        for (int k = 1; k <= 7 && hz * static_cast<float>(k) < kRate * 0.4f; k += 2)
            s += std::sin(kTau * hz * static_cast<float>(k) * t) / static_cast<float>(k);
        return s;
    };
    const float a = Kit::MidiHz(83), c = Kit::MidiHz(88);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The first note lasts 75 ms, then one five semitones higher takes over. Its own 2 ms
        // attack covers the jump between the two waves.
        float s = t < 0.075f ? square(a, t) * std::min(1.0f, t / 0.002f)
                             : square(c, t) * Kit::AttackDecay(t - 0.075f, 0.002f, 0.09f);
        b[i] = s;
    }
    Kit::FadeEdges(b, 0.001f, 0.05f);
    Kit::Normalize(b, 0.5f);
    return Finish("coin", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::MenuMusic() {
    // C – Am – F – G, twice: eight calm bars at 96 beats a minute (20 s).
    Song song{96, {}, {0, 1, 2, 3, 2, 1, 0, 2}, 2, false, 71};
    // An even number of bars keeps the raised arpeggio step alternating across the loop's seam,
    // and the second pass reuses the voices made in the first.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : {std::array<int, 3>{60, 64, 67}, std::array<int, 3>{57, 60, 64},
                              std::array<int, 3>{53, 57, 60}, std::array<int, 3>{55, 59, 62}})
            song.chords.push_back(c);
    return Music("menu_music", song);
}

std::shared_ptr<AudioClip> ClipSynth::GameplayMusic() {
    // Am – F – C – G at 112 with a light beat: eight bars (about 17 s).
    Song song{112, {}, {0, 2, 1, 3, 0, 2, 1, 2}, 2, true, 72};
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : {std::array<int, 3>{57, 60, 64}, std::array<int, 3>{53, 57, 60},
                              std::array<int, 3>{60, 64, 67}, std::array<int, 3>{55, 59, 62}})
            song.chords.push_back(c);
    return Music("gameplay_music", song);
}

// Builds a new clip on every call; an unknown name is logged and gives null.
std::shared_ptr<AudioClip> ClipSynth::Make(std::string_view name) {
    const auto& reg = Registry();
    auto it = reg.find(name);
    if (it == reg.end()) {
        Log::Error("ClipSynth: no clip named '{}'", name);
        return nullptr;
    }
    return it->second.make();
}

// Builds a clip on first request and afterwards returns the same shared object, so a change made
// to it reaches all its users. The cache has no lock, so calls must not overlap on different
// threads.
std::shared_ptr<AudioClip> ClipSynth::Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> made;
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    auto clip = Make(name);
    // A failed lookup is not remembered, so asking again logs again.
    if (clip) made.emplace(std::string(name), clip);
    return clip;
}

// In alphabetical order, as the registry's map sorts its keys; the list is built once and the
// reference stays valid.
const std::vector<std::string>& ClipSynth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, entry] : Registry()) out.push_back(name);
        return out;
    }();
    return names;
}

bool ClipSynth::IsLoop(std::string_view name) {
    const auto& reg = Registry();
    auto it = reg.find(name);
    // An unknown name counts as not looping and, unlike in Make, is not logged.
    return it != reg.end() && it->second.loop;
}

}  // namespace sky
