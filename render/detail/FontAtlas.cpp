/*
 * Rasterises glyphs on first request and packs them into one square coverage image, in rows
 * ("shelves") filled left to right and top to bottom. GlyphOf answers from the map or calls
 * Rasterise, which places the bitmap, widens the dirty box for whoever uploads the image, and
 * returns the texture coordinates. StartOver empties map and image together, since cached
 * coordinates mean nothing once the pixels are gone.
 */
#include "render/detail/FontAtlas.hpp"

#include <stb_truetype.h>

#include <algorithm>

#include "engine/core/Log.hpp"

namespace sky::detail {
namespace {

// Codepoint in the low 32 bits, size from bit 32, face from bit 48: face 1, size 16, 'A' gives
// 0x0001001000000041. A negative size would spill into the face bits; GlyphOf clamps it first.
std::uint64_t Key(int face, int pixelSize, char32_t codepoint) {
    return (static_cast<std::uint64_t>(face) << 48) | (static_cast<std::uint64_t>(pixelSize) << 32) |
           static_cast<std::uint64_t>(codepoint);
}

}  // namespace

FontAtlas::FontAtlas() : pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::LoadFace(int face, const std::string& path) {
    if (face < 0 || face > 1) return false;
    FontFace f;
    switch (f.Load(path)) {
        case FontFace::LoadResult::Unreadable:
            Log::Error("Renderer: cannot read the font file {} (is fonts-dejavu-core installed?); text will not show", path);
            return false;
        case FontFace::LoadResult::NotAFont:
            Log::Error("Renderer: {} is not a TrueType font; text will not show", path);
            return false;
        case FontFace::LoadResult::Ok:
            break;
    }
    // Replaced only after a good load, so a failed one leaves the earlier face in use. Glyphs
    // cached from the old face must then go.
    faces_[face] = std::move(f);
    StartOver();
    return true;
}

bool FontAtlas::HasFace(int face) const { return face >= 0 && face <= 1 && faces_[face].loaded(); }

int FontAtlas::Resolve(int face) const {
    if (HasFace(face)) return face;
    return HasFace(0) ? 0 : -1;
}

FontAtlas::Metrics FontAtlas::MetricsOf(int face, int pixelSize) const {
    face = Resolve(face);
    return face < 0 ? Metrics{} : faces_[face].MetricsAt(pixelSize);
}

float FontAtlas::Kerning(int face, int pixelSize, char32_t left, char32_t right) const {
    face = Resolve(face);
    return face < 0 ? 0.0f : faces_[face].Kerning(left, right, pixelSize);
}

// The reference stays good while other glyphs are added, but not past a StartOver, which a later
// call may trigger. With no face at all the result is an invisible glyph with no advance.
const FontAtlas::Glyph& FontAtlas::GlyphOf(int face, int pixelSize, char32_t codepoint) {
    static const Glyph none;
    face = Resolve(face);
    if (face < 0) return none;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    std::uint64_t key = Key(face, pixelSize, codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g = Rasterise(face, pixelSize, codepoint);
    // Inserted after rasterising because Rasterise may clear the map, which would drop an entry
    // made earlier.
    return glyphs_.emplace(Key(face, pixelSize, codepoint), g).first->second;
}

FontAtlas::Glyph FontAtlas::Rasterise(int face, int pixelSize, char32_t codepoint) {
    const FontFace& f = faces_[face];
    const stbtt_fontinfo* info = f.info();
    int index = f.GlyphIndex(codepoint);
    float s = f.ScaleFor(pixelSize);
    Glyph g;
    g.advance = f.Advance(codepoint, pixelSize);
    stbtt_GetGlyphBitmapBox(info, index, s, s, &g.x0, &g.y0, &g.x1, &g.y1);
    int w = g.x1 - g.x0, h = g.y1 - g.y0;
    // Spaces keep their advance and are cached like the rest, but take no room in the image.
    if (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(info, index)) return g;
    if (w + 2 > kSize || h + 2 > kSize) return g;
    // One pixel stays free on each side: with shelfX_ = 1000 and w = 30, 1031 exceeds 1024, so a
    // new shelf opens below the tallest glyph of this one.
    if (shelfX_ + w + 1 > kSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kSize) {
        // Full: start over. Glyphs handed out before this frame's reset are
        // stale; the caller sees generation() move and lays out again.
        StartOver();
    }
    int x = shelfX_, y = shelfY_;
    stbtt_MakeGlyphBitmap(info, &pixels_[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)], w, h,
                          kSize, s, s, index);
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    dirty_.x0 = std::min(dirty_.x0, x);
    dirty_.y0 = std::min(dirty_.y0, y);
    dirty_.x1 = std::max(dirty_.x1, x + w);
    dirty_.y1 = std::max(dirty_.y1, y + h);
    constexpr float inv = 1.0f / kSize;
    g.u0 = x * inv;
    g.v0 = y * inv;
    g.u1 = (x + w) * inv;
    g.v1 = (y + h) * inv;
    g.visible = true;
    return g;
}

void FontAtlas::StartOver() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    // The cleared pixels have to be uploaded too, so the whole image counts as changed.
    dirty_ = {0, 0, kSize, kSize};
    ++generation_;
}

}  // namespace sky::detail
