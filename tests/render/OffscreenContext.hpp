#pragma once
#include <string>

namespace sky::rendertest {

// An OpenGL 3.3 core context on SDL's offscreen video driver (EGL with
// Mesa's software rasteriser), so rendering works with no display at all.
class OffscreenContext {
public:
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void Swap();
    // Waits until the GPU (here: the rasteriser threads) has finished.
    static void Finish();

private:
    int width_, height_;
    void* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace sky::rendertest
