#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class FontFace;

// Breaks text into lines that fit a width (at spaces, or inside a word too
// long for a line) and says how tall the block is. The renderer draws the
// lines it gets from here and the interface sizes its boxes from the same
// call, so both agree on every break.
class TextLines {
public:
    // Above this size glyphs are made at this size and shown scaled up.
    static constexpr int kMaxRaster = 160;

    struct Line {
        std::size_t from = 0, to = 0;  // characters of Block::text
        float width = 0;               // pixels
    };
    struct Block {
        std::u32string text;
        std::vector<Line> lines;
        int raster = 0;     // the pixel size the glyphs are made at
        float scale = 1;    // how much larger they are shown (big titles)
        float ascent = 0, descent = 0, lineHeight = 0;  // pixels
        // From the top of the first line to the bottom of the last.
        float height() const;
        float width() const;  // the widest line
    };

    // Sizes in pixels; a width of 0 or less does not wrap. '\n' starts a new line.
    static Block Wrap(const FontFace& face, std::string_view utf8, float fontSize, float width);
    // The same with the game's own face (1 bold, the regular one when the bold is missing).
    static Block Wrap(int face, std::string_view utf8, float fontSize, float width);
    // Bad bytes become U+FFFD.
    static std::u32string Decode(std::string_view utf8);
};

}  // namespace sky
