/*
 * Reads a RIFF/WAVE file into one vector of floats per channel and measures the level of a tone or
 * the overall loudness over a stretch of it. Read walks the chunks, keeps the format from "fmt "
 * and decodes the first "data" chunk it meets, so the format has to come first. A failure returns
 * nothing and leaves a message with the path in error. The measuring methods use the first channel
 * only and turn seconds into sample indexes with the stored rate.
 */
#include "tests/platform/openal/WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace sky {

namespace {

// Builds the value byte by byte, lowest first, so it does not depend on the machine's byte order.
// Each byte is widened to unsigned before the shift, which keeps a high top byte out of a sign
// bit.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Scales integer samples by their negative full scale, so 16-bit -32768 becomes -1 and 32767 lands
// just under 1. Float samples keep their value; memcpy moves the bits without breaking aliasing
// rules.
float Sample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        std::uint32_t u = U32(p);
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 192 becomes 0.5.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(U32(p) << 8 & 0xFFFFFF00u) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

}  // namespace

std::optional<WavFile> WavFile::Read(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = path.string() + ": not a RIFF/WAVE file (" + std::to_string(b.size()) + " bytes)";
        return std::nullopt;
    }
    int channels = 0, rate = 0, bits = 0;
    bool isFloat = false, haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = U32(&b[at + 4]);
        const unsigned char* body = &b[at + 8];
        // The writer may leave the data size unset while it runs; take what is there.
        std::size_t avail = std::min<std::size_t>(size, b.size() - at - 8);
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && avail >= 16) {
            std::uint16_t tag = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            // The sub-format word sits at bytes 24 and 25 of the body, hence at least 26 bytes.
            if (tag == 0xFFFE && avail >= 26) tag = U16(body + 24);  // extensible: the sub-format's first word
            if (tag != 1 && tag != 3) {
                error = path.string() + ": unsupported sample format " + std::to_string(tag);
                return std::nullopt;
            }
            isFloat = tag == 3;
            haveFormat = true;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            // These checks also keep frameBytes below from being zero, which would make the frame
            // loop endless.
            if (!haveFormat || channels <= 0 || rate <= 0 || (isFloat && bits != 32) ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
                error = path.string() + ": data before a usable fmt chunk";
                return std::nullopt;
            }
            WavFile w;
            w.sampleRate_ = rate;
            w.channels_.resize(static_cast<std::size_t>(channels));
            std::size_t frameBytes = static_cast<std::size_t>(channels * bits / 8);
            // Counts whole frames only: with 4-byte frames and 10 bytes available, two are read
            // and the last two bytes are dropped, so the channels stay equally long.
            for (std::size_t f = 0; (f + 1) * frameBytes <= avail; ++f)
                for (int c = 0; c < channels; ++c)
                    w.channels_[static_cast<std::size_t>(c)].push_back(
                        Sample(body + f * frameBytes + static_cast<std::size_t>(c * bits / 8), bits, isFloat));
            return w;
        }
        at += 8 + size + (size & 1);
    }
    error = path.string() + ": no data chunk";
    return std::nullopt;
}

double WavFile::seconds() const {
    return channels_.empty() ? 0.0 : static_cast<double>(channels_[0].size()) / sampleRate_;
}

// Correlates the stretch with a cosine and a sine at hz and returns the amplitude of that tone, so
// a steady sine of peak 0.5 at hz gives about 0.5. Throws std::out_of_range when there are no
// channels.
double WavFile::Tone(double hz, double from, double to) const {
    const std::vector<float>& x = channels_.at(0);
    // Negative times are raised to 0 before the cast, which would be undefined for them, and the
    // end is cut to the data. At 8000 Hz, 0.5 s to 1 s means samples 4000 up to but not including
    // 8000.
    auto n0 = static_cast<std::size_t>(std::max(0.0, from * sampleRate_));
    auto n1 = std::min(x.size(), static_cast<std::size_t>(std::max(0.0, to * sampleRate_)));
    if (n1 <= n0 + 1) return 0;
    double re = 0, im = 0, wsum = 0;
    double len = static_cast<double>(n1 - n0 - 1);
    for (std::size_t n = n0; n < n1; ++n) {
        // A Hann window: the weight falls to zero at both ends, so a stretch that cuts a cycle
        // short picks up little from other frequencies.
        double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n - n0) / len);
        double phase = 2 * std::numbers::pi * hz * static_cast<double>(n) / sampleRate_;
        re += w * x[n] * std::cos(phase);
        im -= w * x[n] * std::sin(phase);
        wsum += w;
    }
    // Dividing by the summed weights undoes the window, and the 2 makes up for a real sine having
    // half its amplitude at the negative frequency.
    return 2 * std::hypot(re, im) / wsum;
}

// Uses no window, so every sample in the stretch counts equally: a full-scale sine gives about
// 0.707. An empty stretch gives 0.
double WavFile::Rms(double from, double to) const {
    const std::vector<float>& x = channels_.at(0);
    auto n0 = static_cast<std::size_t>(std::max(0.0, from * sampleRate_));
    auto n1 = std::min(x.size(), static_cast<std::size_t>(std::max(0.0, to * sampleRate_)));
    if (n1 <= n0) return 0;
    double sum = 0;
    for (std::size_t n = n0; n < n1; ++n) sum += static_cast<double>(x[n]) * x[n];
    return std::sqrt(sum / static_cast<double>(n1 - n0));
}

}  // namespace sky
