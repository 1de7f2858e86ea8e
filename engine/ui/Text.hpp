#pragma once
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace sky {

// A text label. fontSize is in canvas units; the renderer wraps the text in
// the rectangle.
class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool upperCase = false;  // show the text in capitals (ASCII letters)
    bool bold = false;

    // The text as shown.
    std::string displayText() const;

    std::string TypeName() const override;
    std::string DebugInfo() const override { return displayText(); }
};

}  // namespace sky
