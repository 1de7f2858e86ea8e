#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sky {

// A mono sound held in memory as float samples in -1..1. Clips are shared
// between sources and never change after they are made.
class AudioClip {
public:
    // Checks the samples and the rate; logs an error naming the clip and
    // returns null when the rate is not positive or a sample is not finite.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return 1; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds.
    float length() const { return length_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    float length_;
};

}  // namespace sky
