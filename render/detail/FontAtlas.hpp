#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace sky::detail {

// Glyphs rasterised on demand at the exact pixel size they are shown at,
// packed into one 8-bit coverage image. When the image is full it starts
// over (generation() moves on) and the glyphs are made again as asked for.
class FontAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kMaxPixelSize = 160;  // larger text scales these bitmaps up

    struct Glyph {
        float advance = 0;          // pen advance in pixels
        int x0 = 0, y0 = 0;         // bitmap box relative to the pen, y down from the baseline
        int x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool visible = false;       // false for spaces
    };
    struct Metrics {
        float ascent = 0;   // pixels above the baseline
        float descent = 0;  // pixels below it (positive)
        float lineGap = 0;
    };
    // The part of the image changed since MarkClean, in pixels.
    struct Dirty {
        int x0 = kSize, y0 = kSize, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Face 0 regular, face 1 bold. Logs and returns false when the file
    // cannot be read or is not a font.
    bool LoadFace(int face, const std::string& path);
    bool HasFace(int face) const;
    // The bold face falls back to the regular one when it is missing.
    int Resolve(int face) const;

    Metrics MetricsOf(int face, int pixelSize) const;
    const Glyph& GlyphOf(int face, int pixelSize, char32_t codepoint);
    float Kerning(int face, int pixelSize, char32_t left, char32_t right) const;

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    const Dirty& dirty() const { return dirty_; }
    void MarkClean() { dirty_ = {}; }
    int generation() const { return generation_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    struct Face {
        std::vector<unsigned char> data;
        std::unique_ptr<stbtt_fontinfo> info;
    };
    float ScaleOf(int face, int pixelSize) const;
    Glyph Rasterise(int face, int pixelSize, char32_t codepoint);
    void StartOver();

    Face faces_[2];
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    Dirty dirty_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int generation_ = 0;
};

}  // namespace sky::detail
