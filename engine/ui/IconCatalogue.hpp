#pragma once
#include <string>
#include <string_view>

namespace sky {

// The shapes the renderer can draw for an icon. They are named by what they
// look like; what they mean ("coin", "settings") is the game's to say. The
// renderer's shader numbers its drawings in this order: add new ones last.
enum class IconDrawing {
    None = 0,     // no drawing: a plain rounded square
    RimmedDisc,
    Padlock,
    Star,
    Triangle,     // pointing right
    TwoBars,
    Tick,
    Cross,
    LeftArrow,
    House,
    Cog,
    Plus,
    Heart,
    Speaker,
};

// Which drawing each icon name shows (Image::SetIcon takes the name). The game
// fills it at start; several names may share a drawing.
class IconCatalogue {
public:
    // Names are case-sensitive; registering a name again replaces its drawing.
    static void Register(std::string name, IconDrawing drawing);
    // IconDrawing::None for a name nobody registered.
    static IconDrawing Find(std::string_view name);
    static void Clear();
};

}  // namespace sky
