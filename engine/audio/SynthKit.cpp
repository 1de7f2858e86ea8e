/*
 * Generates and shapes mono float samples at kRate. Rng, Phasor and Biquad carry state from one
 * sample to the next, so the order of calls affects their output; the remaining helpers are
 * stateless and work on a value or in place on a whole buffer.
 */
#include "engine/audio/SynthKit.hpp"

#include <algorithm>
#include <cmath>

namespace sky {

// The shifts never turn a non-zero state into zero, where it would stick; the constructor rules
// out a zero seed. The multiplication affects only the output, not the stored state.
std::uint64_t SynthKit::Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but stays below 1.
float SynthKit::Rng::Uniform() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

float SynthKit::Rng::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

SynthKit::Phasor::Phasor(double hz) {
    double w = 2.0 * 3.14159265358979323846 * hz / kRate;
    dc_ = std::cos(w);
    ds_ = std::sin(w);
}

float SynthKit::Phasor::Next() {
    float out = static_cast<float>(s_);
    // `c` is held back because the next line still needs the old `c_`.
    double c = c_ * dc_ - s_ * ds_;
    s_ = s_ * dc_ + c_ * ds_;
    c_ = c;
    return out;
}

SynthKit::Biquad SynthKit::Biquad::Design(int kind, float hz, float q) {
    // The cutoff is kept between 10 Hz and 9922.5 Hz, below half the sample rate: asking for 12000
    // gives 9922.5.
    float w = kTau * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate;
    float cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    switch (kind) {
        case 0: return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        case 1: return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        default: return {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
    }
}

SynthKit::Biquad SynthKit::Biquad::LowPass(float hz, float q) { return Design(0, hz, q); }
SynthKit::Biquad SynthKit::Biquad::HighPass(float hz, float q) { return Design(1, hz, q); }
SynthKit::Biquad SynthKit::Biquad::BandPass(float hz, float q) { return Design(2, hz, q); }

float SynthKit::Biquad::Process(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void SynthKit::Biquad::ProcessAll(std::vector<float>& buffer) {
    for (float& s : buffer) s = Process(s);
}

void SynthKit::Biquad::ProcessLoop(std::vector<float>& buffer) {
    // The output is dropped; only the filter's memory is wanted from this pass.
    for (float s : buffer) Process(s);
    ProcessAll(buffer);
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880.
float SynthKit::MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float SynthKit::AttackDecay(float t, float attack, float decay) {
    if (t < 0) return 0;
    // An attack of 0 never gets here, so there is no division by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void SynthKit::MixIn(std::vector<float>& mix, const std::vector<float>& voice, int start, float gain, bool wrap) {
    const long n = static_cast<long>(mix.size());
    if (n == 0) return;
    long at = start;
    // The second modulo handles negative starts: -3 in a mix of 10 becomes 7, and a voice of 5
    // fills 7, 8, 9, 0, 1.
    if (wrap) at = ((at % n) + n) % n;
    for (std::size_t i = 0; i < voice.size();) {
        if (at >= n) {
            if (!wrap) return;
            at = 0;
        }
        if (at < 0) {  // only when not wrapping: skip what falls before the start
            // The minimum stops at the voice's end when all of it lies before the mix.
            i += static_cast<std::size_t>(std::min<long>(-at, static_cast<long>(voice.size() - i)));
            at = 0;
            continue;
        }
        // One straight run up to the end of the mix or of the voice.
        std::size_t run = std::min(voice.size() - i, static_cast<std::size_t>(n - at));
        float* out = mix.data() + at;
        const float* in = voice.data() + i;
        for (std::size_t k = 0; k < run; ++k) out[k] += in[k] * gain;
        i += run;
        at += static_cast<long>(run);
    }
}

void SynthKit::Normalize(std::vector<float>& buffer, float peak) {
    float m = 0;
    for (float s : buffer) m = std::max(m, std::fabs(s));
    // Silence stays as it is, avoiding a division by zero.
    if (m <= 0) return;
    float k = peak / m;
    for (float& s : buffer) s *= k;
}

void SynthKit::FadeEdges(std::vector<float>& buffer, float inSeconds, float outSeconds) {
    const int n = static_cast<int>(buffer.size());
    // Each fade is capped at the buffer length; where the two overlap, both factors apply.
    int in = std::min(n, Samples(inSeconds)), out = std::min(n, Samples(outSeconds));
    for (int i = 0; i < in; ++i) buffer[static_cast<std::size_t>(i)] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) buffer[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / out;
}

float SynthKit::SoftClip(float x) { return std::tanh(x); }

}  // namespace sky
