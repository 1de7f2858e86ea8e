/*
 * Reads a TrueType file into memory and answers size, advance and kerning questions through
 * stb_truetype. Load must succeed first; until then the measuring methods return zeros. They take
 * stb's font units and multiply by ScaleFor to get pixels, and Advance remembers its results per
 * character and size. Default keeps two shared faces for the process and loads each on first
 * request.
 */
#include "engine/ui/FontFace.hpp"

#include <stb_truetype.h>

#include <fstream>

#include "engine/core/Log.hpp"

namespace sky {

FontFace::FontFace() = default;
FontFace::~FontFace() = default;
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;

FontFace::LoadResult FontFace::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return LoadResult::Unreadable;
    std::vector<unsigned char> data;
    // The stream was opened at its end, so tellg gives the file size; a failed tellg is negative
    // and leaves the buffer empty, which ends as NotAFont.
    auto size = static_cast<std::streamoff>(in.tellg());
    data.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Parsing into locals means a failed load leaves the face already held untouched.
    auto info = std::make_unique<stbtt_fontinfo>();
    int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info.get(), data.data(), offset)) return LoadResult::NotAFont;
    // stb keeps pointers into the bytes; a vector's buffer survives the move.
    data_ = std::move(data);
    info_ = std::move(info);
    // Cached advances belong to the previous face and would be wrong for this one.
    advances_.clear();
    return LoadResult::Ok;
}

float FontFace::ScaleFor(int pixelSize) const {
    return info_ ? stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize)) : 0.0f;
}

FontFace::Metrics FontFace::MetricsAt(int pixelSize) const {
    if (!info_) return {};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    float s = ScaleFor(pixelSize);
    // stb reports descent as negative below the baseline, so it is flipped: -240 units at scale
    // 0.01 gives 2.4 pixels.
    return {static_cast<float>(ascent) * s, static_cast<float>(-descent) * s, static_cast<float>(gap) * s};
}

int FontFace::GlyphIndex(char32_t codepoint) const {
    if (!info_) return 0;
    int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    // Space and control characters keep glyph 0 when missing, rather than showing a question mark.
    if (index == 0 && codepoint > 32) index = stbtt_FindGlyphIndex(info_.get(), '?');
    return index;
}

float FontFace::Advance(char32_t codepoint, int pixelSize) const {
    if (!info_) return 0;
    // Size fills the high 32 bits and the character the low 32, so no two pairs share a key.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint64_t>(codepoint);
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), GlyphIndex(codepoint), &advance, &bearing);
    const float a = static_cast<float>(advance) * ScaleFor(pixelSize);
    advances_.emplace(key, a);
    return a;
}

float FontFace::Kerning(char32_t left, char32_t right, int pixelSize) const {
    if (!info_) return 0;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right))) *
           ScaleFor(pixelSize);
}

const FontFace& FontFace::Default(int face) {
    static FontFace faces[2];
    static bool tried[2] = {false, false};
    const int f = face == 1 ? 1 : 0;
    if (!tried[f]) {
        // Set before loading, so a failure is neither retried nor logged again.
        tried[f] = true;
        const char* path = f == 1 ? kBoldPath : kRegularPath;
        if (faces[f].Load(path) != LoadResult::Ok)
            Log::Warning("Interface: cannot read the font {} (is fonts-dejavu-core installed?); text is measured roughly",
                         path);
    }
    return faces[f];
}

}  // namespace sky
