#include "render/detail/FontAtlas.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.hpp"

namespace sky::detail {
namespace {

std::uint64_t Key(int face, int pixelSize, char32_t codepoint) {
    return (static_cast<std::uint64_t>(face) << 48) | (static_cast<std::uint64_t>(pixelSize) << 32) |
           static_cast<std::uint64_t>(codepoint);
}

}  // namespace

FontAtlas::FontAtlas() : pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::LoadFace(int face, const std::string& path) {
    if (face < 0 || face > 1) return false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error("Renderer: cannot read the font file {} (is fonts-dejavu-core installed?); text will not show", path);
        return false;
    }
    Face f;
    auto size = static_cast<std::streamoff>(in.tellg());
    f.data.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(f.data.data()), static_cast<std::streamsize>(f.data.size()));
    f.info = std::make_unique<stbtt_fontinfo>();
    int offset = stbtt_GetFontOffsetForIndex(f.data.data(), 0);
    if (f.data.empty() || offset < 0 || !stbtt_InitFont(f.info.get(), f.data.data(), offset)) {
        Log::Error("Renderer: {} is not a TrueType font; text will not show", path);
        return false;
    }
    faces_[face] = std::move(f);
    StartOver();
    return true;
}

bool FontAtlas::HasFace(int face) const { return face >= 0 && face <= 1 && faces_[face].info != nullptr; }

int FontAtlas::Resolve(int face) const {
    if (HasFace(face)) return face;
    return HasFace(0) ? 0 : -1;
}

float FontAtlas::ScaleOf(int face, int pixelSize) const {
    // Sizes are em sizes, as type sizes usually are.
    return stbtt_ScaleForMappingEmToPixels(faces_[face].info.get(), static_cast<float>(pixelSize));
}

FontAtlas::Metrics FontAtlas::MetricsOf(int face, int pixelSize) const {
    face = Resolve(face);
    if (face < 0) return {};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(faces_[face].info.get(), &ascent, &descent, &gap);
    float s = ScaleOf(face, pixelSize);
    return {ascent * s, -descent * s, gap * s};
}

float FontAtlas::Kerning(int face, int pixelSize, char32_t left, char32_t right) const {
    face = Resolve(face);
    if (face < 0) return 0;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(faces_[face].info.get(), static_cast<int>(left),
                                                            static_cast<int>(right))) *
           ScaleOf(face, pixelSize);
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(int face, int pixelSize, char32_t codepoint) {
    static const Glyph none;
    face = Resolve(face);
    if (face < 0) return none;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    std::uint64_t key = Key(face, pixelSize, codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g = Rasterise(face, pixelSize, codepoint);
    return glyphs_.emplace(Key(face, pixelSize, codepoint), g).first->second;
}

FontAtlas::Glyph FontAtlas::Rasterise(int face, int pixelSize, char32_t codepoint) {
    const stbtt_fontinfo* info = faces_[face].info.get();
    int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
    if (index == 0 && codepoint > 32) index = stbtt_FindGlyphIndex(info, '?');
    float s = ScaleOf(face, pixelSize);
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    g.advance = advance * s;
    stbtt_GetGlyphBitmapBox(info, index, s, s, &g.x0, &g.y0, &g.x1, &g.y1);
    int w = g.x1 - g.x0, h = g.y1 - g.y0;
    if (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(info, index)) return g;
    if (w + 2 > kSize || h + 2 > kSize) return g;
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
    dirty_ = {0, 0, kSize, kSize};
    ++generation_;
}

}  // namespace sky::detail
