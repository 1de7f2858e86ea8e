#include "render/detail/TextLayout.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/detail/FontAtlas.hpp"

namespace sky::detail {

std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void TextLayout::Layout(FontAtlas& atlas, const Request& r, std::vector<PlacedGlyph>& out) {
    out.clear();
    int face = atlas.Resolve(r.face);
    if (face < 0 || !(r.fontSize > 0) || r.text.empty()) return;
    int raster = std::clamp(static_cast<int>(std::lround(r.fontSize)), 1, FontAtlas::kMaxPixelSize);
    // Big titles reuse the largest bitmaps, scaled; everything else is drawn
    // at its own size, one texel to a pixel.
    float scale = r.fontSize > static_cast<float>(FontAtlas::kMaxPixelSize) ? r.fontSize / static_cast<float>(raster) : 1.0f;
    std::u32string text = Decode(r.text);
    const std::size_t n = text.size();

    auto measure = [&](std::size_t from, std::size_t to) {
        float w = 0;
        for (std::size_t i = from; i < to; ++i) {
            w += atlas.GlyphOf(face, raster, text[i]).advance;
            if (i > from) w += atlas.Kerning(face, raster, text[i - 1], text[i]);
        }
        return w * scale;
    };

    bool wrap = r.width > 0;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t p0 = 0;
    while (p0 <= n) {
        std::size_t p1 = p0;
        while (p1 < n && text[p1] != U'\n') ++p1;
        std::size_t lineStart = p0, lineEnd = p0, pos = p0;
        while (pos < p1) {
            std::size_t wordStart = pos, wordEnd = pos;
            while (wordEnd < p1 && text[wordEnd] != U' ') ++wordEnd;
            float w = measure(lineStart, wordEnd);
            if (!wrap || w <= r.width || lineEnd == lineStart) {
                if (wrap && w > r.width) {
                    // A word wider than the whole line: break it where it overflows.
                    std::size_t k = lineStart + 1;
                    while (k < wordEnd && measure(lineStart, k + 1) <= r.width) ++k;
                    lines.emplace_back(lineStart, k);
                    lineStart = lineEnd = pos = k;
                    continue;
                }
                lineEnd = wordEnd;
            } else {
                lines.emplace_back(lineStart, lineEnd);
                lineStart = lineEnd = wordStart;
                continue;
            }
            pos = wordEnd;
            while (pos < p1 && text[pos] == U' ') ++pos;
        }
        lines.emplace_back(lineStart, lineEnd);
        p0 = p1 + 1;
    }

    FontAtlas::Metrics m = atlas.MetricsOf(face, raster);
    float ascent = m.ascent * scale, descent = m.descent * scale, lineHeight = (m.ascent + m.descent + m.lineGap) * scale;
    float block = static_cast<float>(lines.size() - 1) * lineHeight + ascent + descent;
    int row = static_cast<int>(r.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    int column = static_cast<int>(r.alignment) % 3;
    float top = row == 0 ? r.height : row == 1 ? (r.height + block) * 0.5f : block;
    float baseline = std::round(top - ascent);

    for (auto [from, to] : lines) {
        float width = measure(from, to);
        float x = column == 0 ? 0.0f : column == 1 ? (r.width - width) * 0.5f : r.width - width;
        x = std::round(x);
        for (std::size_t i = from; i < to; ++i) {
            if (i > from) x += atlas.Kerning(face, raster, text[i - 1], text[i]) * scale;
            FontAtlas::Glyph g = atlas.GlyphOf(face, raster, text[i]);  // a copy: the atlas may start over
            if (g.visible) {
                // At one texel to a pixel, whole-pixel pens keep the bitmaps crisp.
                float pen = scale == 1.0f ? std::round(x) : x;
                PlacedGlyph p;
                p.x0 = pen + static_cast<float>(g.x0) * scale;
                p.x1 = pen + static_cast<float>(g.x1) * scale;
                p.y0 = baseline - static_cast<float>(g.y1) * scale;
                p.y1 = baseline - static_cast<float>(g.y0) * scale;
                p.u0 = g.u0;
                p.u1 = g.u1;
                p.v0 = g.v1;  // the bitmap's rows run downwards
                p.v1 = g.v0;
                out.push_back(p);
            }
            x += g.advance * scale;
        }
        baseline -= lineHeight;
    }
}

}  // namespace sky::detail
