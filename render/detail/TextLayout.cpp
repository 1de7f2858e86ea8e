/*
 * Turns a text request into glyph quads. The text is wrapped into lines first, then the block is
 * placed by the alignment, and a pen walks each line, asking the atlas for kerning and glyphs.
 * Asking can restart the atlas and leave earlier quads stale, so callers compare its generation
 * before and after.
 */
#include "render/detail/TextLayout.hpp"

#include <cmath>

#include "engine/ui/TextLines.hpp"
#include "render/detail/FontAtlas.hpp"

namespace sky::detail {

void TextLayout::Layout(FontAtlas& atlas, const Request& r, std::vector<PlacedGlyph>& out) {
    out.clear();
    int face = atlas.Resolve(r.face);
    // Written as a negation so that a NaN size is turned away too.
    if (face < 0 || !(r.fontSize > 0) || r.text.empty()) return;
    // The same breaks the interface measured its boxes with.
    const TextLines::Block lines = TextLines::Wrap(atlas.face(face), r.text, r.fontSize, r.width);
    const std::u32string& text = lines.text;
    const int raster = lines.raster;
    const float scale = lines.scale, ascent = lines.ascent, lineHeight = lines.lineHeight;
    const float block = lines.height();
    int row = static_cast<int>(r.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    int column = static_cast<int>(r.alignment) % 3;
    // With y upwards this is the block's top edge: a block of 40 centred in a height of 100 starts
    // at 70.
    float top = row == 0 ? r.height : row == 1 ? (r.height + block) * 0.5f : block;
    float baseline = std::round(top - ascent);

    for (const TextLines::Line& line : lines.lines) {
        const std::size_t from = line.from, to = line.to;
        const float width = line.width;
        float x = column == 0 ? 0.0f : column == 1 ? (r.width - width) * 0.5f : r.width - width;
        x = std::round(x);
        for (std::size_t i = from; i < to; ++i) {
            // Kerning and advances are in raster pixels, hence the scale.
            if (i > from) x += atlas.Kerning(face, raster, text[i - 1], text[i]) * scale;
            FontAtlas::Glyph g = atlas.GlyphOf(face, raster, text[i]);  // a copy: the atlas may start over
            if (g.visible) {
                // At one texel to a pixel, whole-pixel pens keep the bitmaps crisp.
                float pen = scale == 1.0f ? std::round(x) : x;
                PlacedGlyph p;
                p.x0 = pen + static_cast<float>(g.x0) * scale;
                p.x1 = pen + static_cast<float>(g.x1) * scale;
                // Glyph offsets run downwards from the baseline, so the larger one becomes the
                // quad's bottom.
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
