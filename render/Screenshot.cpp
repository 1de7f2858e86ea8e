/*
 * Turns the framebuffer bound for reading into a PNG on disk. Capture runs the two halves in
 * order: ReadPixels fetches the pixels and flips them, then WritePng checks the buffer against the
 * size and encodes it. They share nothing but the buffer handed along. ReadPixels, and so Capture,
 * needs a current GL context; WritePng makes no GL calls.
 */
#include "render/Screenshot.hpp"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"

namespace sky {

bool Screenshot::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screenshot: the size must be positive, got {}x{}", width, height);
        return false;
    }
    auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> raw(w * h * 4);
    // GL keeps an error until it is read, so an old one would be taken below for a failure of this
    // read.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Rows must arrive without padding, because the flip steps by exactly w * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        Log::Error("Screenshot: reading {}x{} pixels back failed (OpenGL error 0x{:x})", width, height, e);
        return false;
    }
    // GL hands the rows over bottom first; images start at the top.
    rgba.resize(raw.size());
    std::size_t row = w * 4;
    // With h = 3, output row 0 comes from raw row 2 and output row 2 from raw row 0.
    for (std::size_t y = 0; y < h; ++y) std::memcpy(&rgba[y * row], &raw[(h - 1 - y) * row], row);
    return true;
}

bool Screenshot::WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Screenshot {}: {} bytes do not make a {}x{} RGBA image", file, rgba.size(), width, height);
        return false;
    }
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    std::error_code ec;
    // A bare name such as shot.png has an empty parent and needs no folder check. With the error
    // code overload a failed lookup does not throw but counts as a missing folder.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        Log::Error("Screenshot {}: the folder {} does not exist", file, parent.string());
        return false;
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot {}: the PNG could not be written (no permission, or the disk is full?)", file);
        return false;
    }
    return true;
}

bool Screenshot::Capture(const std::string& file, int width, int height) {
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(width, height, rgba)) {
        Log::Error("Screenshot {}: nothing written", file);
        return false;
    }
    // What the player saw was opaque, whatever the blending left in alpha.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!WritePng(file, width, height, rgba)) return false;
    Log::Info("Screenshot {} ({}x{})", file, width, height);
    return true;
}

}  // namespace sky
