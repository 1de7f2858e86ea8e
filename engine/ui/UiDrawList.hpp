#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace sky {

class Entity;
class Image;
class Text;

// One thing for the renderer to draw, in screen pixels with y up.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Entity* entity = nullptr;
    int sortOrder = 0;                   // of its canvas
    std::array<Vector2, 4> corners{};    // bottom-left, top-left, top-right, bottom-right
    Color color;                         // colour × tint, alpha × canvas groups

    // Image
    const Image* image = nullptr;
    SpriteShape shape = SpriteShape::Rectangle;
    std::string icon;
    float cornerRadius = 0;              // pixels
    float ringWidth = 0;
    bool filled = false;                 // type Filled
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;

    // Text
    const Text* label = nullptr;
    std::string text;                    // as shown (upper-cased when asked)
    float fontSize = 0;                  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    // The innermost mask above: draw only inside this quad (and its shape).
    bool clipped = false;
    std::array<Vector2, 4> clipCorners{};
    SpriteShape clipShape = SpriteShape::Rectangle;
};

// What the interface looks like this frame: every canvas bottom first, and
// within a canvas each widget before its children and earlier siblings
// before later ones (the painter's order).
class UiDrawList {
public:
    static void Build(std::vector<UiDrawItem>& out);
};

}  // namespace sky
