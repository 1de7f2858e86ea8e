/*
 * Makes repeatable random numbers and smooth noise from 64-bit integer mixing. Next advances the
 * state and feeds Value and both Range methods, so the order of calls decides what each gets; Mix,
 * Noise and Fractal are static and depend on their arguments alone.
 */
#include "content/world/SeededRandom.hpp"

#include <cmath>

namespace sky {
namespace {

// SplitMix64's finaliser: every input bit reaches every output bit.
std::uint64_t Scramble(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float Lattice(std::uint64_t seed, std::int64_t x, std::int64_t z) {
    std::uint64_t h = Scramble(seed ^ Scramble(static_cast<std::uint64_t>(x) * 0x9e3779b97f4a7c15ULL ^
                                               static_cast<std::uint64_t>(z) * 0xc2b2ae3d27d4eb4fULL));
    // The top 24 bits fit a float exactly, giving -1 up to just below 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1ULL << 24) * 2.0f - 1.0f;
}

float Fade(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

std::uint64_t SeededRandom::Next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    return Scramble(state_);
}

float SeededRandom::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }

int SeededRandom::Range(int lo, int hi) {
    // An empty or reversed range returns lo without drawing, so the sequence doesn't move on.
    if (hi <= lo) return lo;
    auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
}

std::uint64_t SeededRandom::Mix(std::uint64_t seed, std::uint64_t salt) {
    return Scramble(seed ^ Scramble(salt + 0x632be59bd9b4e019ULL));
}

float SeededRandom::Noise(std::uint64_t seed, float x, float z) {
    // floor, not a cast, keeps cells even below zero: -0.25 lies in cell -1 at 0.75.
    float fx = std::floor(x), fz = std::floor(z);
    auto ix = static_cast<std::int64_t>(fx), iz = static_cast<std::int64_t>(fz);
    float tx = Fade(x - fx), tz = Fade(z - fz);
    float a = Lattice(seed, ix, iz), b = Lattice(seed, ix + 1, iz);
    float c = Lattice(seed, ix, iz + 1), d = Lattice(seed, ix + 1, iz + 1);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * tz;
}

float SeededRandom::Fractal(std::uint64_t seed, float x, float z, int octaves) {
    float sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(Mix(seed, static_cast<std::uint64_t>(i)), x * frequency, z * frequency) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    // Dividing by the summed strengths, 1.875 for four octaves, keeps the result within -1..1; no
    // octaves give 0.
    return total > 0 ? sum / total : 0;
}

}  // namespace sky
