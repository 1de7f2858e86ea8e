#pragma once
#include <cstdint>
#include <vector>

namespace sky {

// The pieces a game builds its sounds from (oscillators, filters, envelopes,
// mixing); the recipes themselves are the game's. Everything is
// deterministic: the noise comes from a seeded generator of our own, because
// the standard distributions may differ between library versions.
struct SynthKit {
    static constexpr int kRate = 22050;
    static constexpr float kTau = 6.28318530717958647692f;

    // xorshift64*: fast, seeded, the same on every machine.
    class Rng {
    public:
        explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
        std::uint64_t Next();
        float Uniform();                    // 0..1
        float Range(float lo, float hi);    // lo..hi
        float Noise() { return Range(-1, 1); }

    private:
        std::uint64_t state_;
    };

    // A sine oscillator by rotation: one multiply-add step per sample
    // instead of a sin() call, for the many notes of the music loops.
    class Phasor {
    public:
        explicit Phasor(double hz);
        float Next();  // the current sine value, then one sample on

    private:
        double c_ = 1, s_ = 0, dc_ = 1, ds_ = 0;
    };

    // A second-order filter (the usual audio-cookbook forms).
    class Biquad {
    public:
        static Biquad LowPass(float hz, float q = 0.7071f);
        static Biquad HighPass(float hz, float q = 0.7071f);
        static Biquad BandPass(float hz, float q);
        float Process(float x);
        // Filters a looping buffer so its end flows into its start: one pass
        // to settle the filter, then the pass that is kept.
        void ProcessLoop(std::vector<float>& buffer);
        void ProcessAll(std::vector<float>& buffer);

    private:
        Biquad(float b0_, float b1_, float b2_, float a0, float a1_, float a2_)
            : b0(b0_ / a0), b1(b1_ / a0), b2(b2_ / a0), a1(a1_ / a0), a2(a2_ / a0) {}
        static Biquad Design(int kind, float hz, float q);
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    static int Samples(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }
    static float MidiHz(float note);
    // Attack/decay envelope: a short linear rise, then exponential fall.
    static float AttackDecay(float t, float attack, float decay);
    // Adds `voice` into `mix` at `start`, wrapping around the end when `wrap`
    // (so a loop's note tails ring into its beginning), else cutting off.
    static void MixIn(std::vector<float>& mix, const std::vector<float>& voice, int start, float gain, bool wrap);
    // Scales so the largest magnitude is `peak`.
    static void Normalize(std::vector<float>& buffer, float peak);
    // Short fades at both ends so a one-shot starts and ends without a click.
    static void FadeEdges(std::vector<float>& buffer, float inSeconds, float outSeconds);
    // Gentle saturation that keeps small signals linear.
    static float SoftClip(float x);
};

}  // namespace sky
