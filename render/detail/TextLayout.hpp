#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TextAnchor.hpp"

namespace sky::detail {

class FontAtlas;

// One glyph's quad in a text rectangle's own frame: pixels from its
// bottom-left corner, y up, with the glyph's place in the atlas.
struct PlacedGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Places the lines TextLines breaks the text into by the alignment.
class TextLayout {
public:
    struct Request {
        std::string_view text;  // UTF-8; '\n' starts a new line
        int face = 0;           // 0 regular, 1 bold
        float fontSize = 14;    // pixels
        float width = 0;        // 0 or less: no wrapping
        float height = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
    };

    static void Layout(FontAtlas& atlas, const Request& request, std::vector<PlacedGlyph>& out);
};

}  // namespace sky::detail
