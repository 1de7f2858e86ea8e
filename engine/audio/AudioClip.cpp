/*
 * Builds immutable clips through Create, which rejects bad input before the private constructor
 * divides by the sample rate.
 */
#include "engine/audio/AudioClip.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

namespace sky {

// Reads samples_, not the moved-from parameter; this relies on samples_ being declared before
// length_. 48000 samples at 24000 last 2 s.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      length_(static_cast<float>(static_cast<double>(samples_.size()) / sampleRate)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    if (sampleRate <= 0) {
        Log::Error("audio clip '{}': sample rate must be positive, got {}", name, sampleRate);
        return nullptr;
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i])) {
            Log::Error("audio clip '{}': sample {} is not a finite number", name, i);
            return nullptr;
        }
    }
    // make_shared could not reach the private constructor.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), sampleRate));
}

}  // namespace sky
