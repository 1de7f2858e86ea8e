#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontFace.hpp"
#include "engine/ui/TextLines.hpp"

namespace sky::detail {

// Glyphs rasterised on demand at the exact pixel size they are shown at,
// packed into one 8-bit coverage image. When the image is full it starts
// over (generation() moves on) and the glyphs are made again as asked for.
class FontAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kMaxPixelSize = TextLines::kMaxRaster;  // larger text scales these bitmaps up

    struct Glyph {
        float advance = 0;          // pen advance in pixels
        int x0 = 0, y0 = 0;         // bitmap box relative to the pen, y down from the baseline
        int x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool visible = false;       // false for spaces
    };
    using Metrics = FontFace::Metrics;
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
    // The face's measurements, which the layout of the lines uses.
    const FontFace& face(int face) const { return faces_[face]; }

    Metrics MetricsOf(int face, int pixelSize) const;
    const Glyph& GlyphOf(int face, int pixelSize, char32_t codepoint);
    float Kerning(int face, int pixelSize, char32_t left, char32_t right) const;

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    const Dirty& dirty() const { return dirty_; }
    void MarkClean() { dirty_ = {}; }
    int generation() const { return generation_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    Glyph Rasterise(int face, int pixelSize, char32_t codepoint);
    void StartOver();

    FontFace faces_[2];
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    Dirty dirty_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int generation_ = 0;
};

}  // namespace sky::detail
