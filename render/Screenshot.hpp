#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

// Pictures of what was drawn: reads the framebuffer that is bound for
// reading in the current GL context (the back buffer, before the swap).
class Screenshot {
public:
    // RGBA rows, top row first. False (and a log line) for a bad size or a
    // failed read.
    static bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);
    // Writes RGBA rows (top row first) as a PNG; false with a log line
    // naming the file and the reason.
    static bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba);
    // Both: the current `width`×`height` pixels into a PNG, fully opaque.
    static bool Capture(const std::string& file, int width, int height);
};

}  // namespace sky
