#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sky {

// A WAV file as the sound output's file writer leaves it, read back for
// measuring: integer PCM (8, 16, 24, 32 bit) or 32-bit float, plain or
// extensible header, any number of channels.
class WavFile {
public:
    // Null, with the reason in `error`, when the file is missing or not a WAV.
    static std::optional<WavFile> Read(const std::filesystem::path& path, std::string& error);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return static_cast<int>(channels_.size()); }
    const std::vector<float>& channel(int i) const { return channels_[static_cast<std::size_t>(i)]; }
    double seconds() const;

    // Amplitude of the sine at `hz` in channel 0 between `from` and `to`
    // seconds (a Hann-windowed single frequency bin).
    double Tone(double hz, double from, double to) const;
    // Root mean square of channel 0 between `from` and `to` seconds.
    double Rms(double from, double to) const;

private:
    int sampleRate_ = 0;
    std::vector<std::vector<float>> channels_;
};

}  // namespace sky
