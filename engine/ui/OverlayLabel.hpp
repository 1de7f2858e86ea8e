#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace sky {

struct OverlayStyle {
    int fontSize = 14;  // pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// Immediate-mode text over everything (a debug readout): whatever is drawn
// during a frame is shown for that frame, then the list starts empty again.
// Rectangles here are in pixels from the top-left corner, y down, as such
// readouts are usually laid out.
class OverlayLabel {
public:
    struct Item {
        Rect rect;  // top-left origin, y down
        std::string text;
        OverlayStyle style;
        // The rectangle in screen pixels with y up from the bottom-left.
        Rect ScreenRect() const;
    };

    static void Draw(Rect rect, std::string text, OverlayStyle style = {});
    // This frame's labels, in drawing order.
    static const std::vector<Item>& Items();
};

}  // namespace sky
