/*
 * Turns UTF-8 into measured lines of code points. Wrap decodes the whole string, settles the glyph
 * size, then splits at newlines and fills each line word by word, measuring from the line's first
 * character each time. Lines hold index ranges into the block's decoded text, not into the UTF-8
 * bytes, so they only make sense together with that block. An unloaded face takes the same path
 * with a fixed advance per character.
 */
#include "engine/ui/TextLines.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontFace.hpp"

namespace sky {
namespace {

// Without a font file the box is sized from a typical face's proportions, so
// a missing font still leaves room for the text.
constexpr float kRoughAdvance = 0.6f, kRoughAscent = 0.93f, kRoughDescent = 0.24f;

}  // namespace

float TextLines::Block::height() const {
    // Must return before the subtraction: size() is unsigned, so 0 - 1 would wrap round to a huge
    // number.
    if (lines.empty()) return 0;
    // The last line adds no line gap: three lines with lineHeight 20, ascent 13 and descent 4 give
    // 2 * 20 + 17 = 57.
    return static_cast<float>(lines.size() - 1) * lineHeight + ascent + descent;
}

float TextLines::Block::width() const {
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w;
}

std::u32string TextLines::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte tell how many bytes follow; -1 marks a byte that cannot
        // start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
        // gives U+00E9.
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
            // Skips one byte only, so a good character right after the broken lead is still read.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLines::Block TextLines::Wrap(int face, std::string_view utf8, float fontSize, float width) {
    const FontFace& bold = FontFace::Default(1);
    return Wrap(face == 1 && bold.loaded() ? bold : FontFace::Default(0), utf8, fontSize, width);
}

TextLines::Block TextLines::Wrap(const FontFace& face, std::string_view utf8, float fontSize, float width) {
    Block b;
    // Written as a negation so that a NaN size also gives an empty block.
    if (!(fontSize > 0) || utf8.empty()) return b;
    b.raster = std::clamp(static_cast<int>(std::lround(fontSize)), 1, kMaxRaster);
    // Size 200 gives raster 160 and scale 1.25; up to 160 the rounded size is shown unscaled.
    b.scale = fontSize > static_cast<float>(kMaxRaster) ? fontSize / static_cast<float>(b.raster) : 1.0f;
    b.text = Decode(utf8);
    const std::u32string& text = b.text;
    const std::size_t n = text.size();
    const bool real = face.loaded();
    const float raster = static_cast<float>(b.raster);

    auto measure = [&](std::size_t from, std::size_t to) {
        float w = 0;
        for (std::size_t i = from; i < to; ++i) {
            w += real ? face.Advance(text[i], b.raster) : raster * kRoughAdvance;
            // Kerning counts between characters of the same line only, so a line's first character
            // gets none.
            if (i > from && real) w += face.Kerning(text[i - 1], text[i], b.raster);
        }
        return w * b.scale;
    };
    auto add = [&](std::size_t from, std::size_t to) { b.lines.push_back({from, to, measure(from, to)}); };

    const bool wrap = width > 0;
    std::size_t p0 = 0;
    // The <= lets a final newline add an empty last line: "a\n" gives the ranges 0-1 and 2-2.
    while (p0 <= n) {
        std::size_t p1 = p0;
        while (p1 < n && text[p1] != U'\n') ++p1;
        std::size_t lineStart = p0, lineEnd = p0, pos = p0;
        while (pos < p1) {
            std::size_t wordStart = pos, wordEnd = pos;
            while (wordEnd < p1 && text[wordEnd] != U' ') ++wordEnd;
            float w = measure(lineStart, wordEnd);
            if (!wrap || w <= width || lineEnd == lineStart) {
                if (wrap && w > width) {
                    // A word wider than the whole line: break it where it overflows.
                    std::size_t k = lineStart + 1;
                    while (k < wordEnd && measure(lineStart, k + 1) <= width) ++k;
                    // k is at least lineStart + 1, so even a width narrower than one character
                    // moves forward.
                    add(lineStart, k);
                    lineStart = lineEnd = pos = k;
                    continue;
                }
                lineEnd = wordEnd;
            } else {
                // The line ends at its last fitting word, which drops the spaces at the break; pos
                // stays put, so the same word is tried again on the new line. With 6 pixels a
                // character and width 20, "ab cd" breaks into 0-2 and 3-5.
                add(lineStart, lineEnd);
                lineStart = lineEnd = wordStart;
                continue;
            }
            pos = wordEnd;
            while (pos < p1 && text[pos] == U' ') ++pos;
        }
        add(lineStart, lineEnd);
        p0 = p1 + 1;
    }

    if (real) {
        FontFace::Metrics m = face.MetricsAt(b.raster);
        b.ascent = m.ascent * b.scale;
        b.descent = m.descent * b.scale;
        b.lineHeight = (m.ascent + m.descent + m.lineGap) * b.scale;
    } else {
        b.ascent = raster * kRoughAscent * b.scale;
        b.descent = raster * kRoughDescent * b.scale;
        b.lineHeight = b.ascent + b.descent;
    }
    return b;
}

}  // namespace sky
