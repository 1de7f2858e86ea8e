#pragma once
#include <cstdint>

namespace sky {

// A small generator whose sequence depends on nothing but its seed (the
// standard distributions may differ between libraries), so the world comes
// out the same on every run and every machine.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();
    // 0 ≤ value < 1.
    float Value();
    // lo ≤ value < hi.
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    // lo ≤ value ≤ hi.
    int Range(int lo, int hi);

    // A well-mixed 64-bit value from a seed and a salt (a new stream per use).
    static std::uint64_t Mix(std::uint64_t seed, std::uint64_t salt);
    // Lattice value noise in -1..1 at (x, z), smooth between integer points.
    static float Noise(std::uint64_t seed, float x, float z);
    // Several octaves of Noise, each half as strong and twice as fine; -1..1.
    static float Fractal(std::uint64_t seed, float x, float z, int octaves);

private:
    std::uint64_t state_;
};

}  // namespace sky
