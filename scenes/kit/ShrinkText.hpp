#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Text;

// Keeps a label inside its box: when its text, wrapped as the renderer wraps
// it, would run past the box's width or height, the font steps down (never
// below `smallest`) until it fits; when the text gets shorter it grows back
// to the size it was built with. For labels whose text changes while the
// game runs (a figure, a countdown, a message from the save).
class ShrinkText final : public Component {
public:
    Text* text = nullptr;  // on this entity when unset
    int smallest = 16;

    // Measures now (also done in LateUpdate when the text or the screen changed).
    void Refit();
    int builtSize() const { return built_; }

    void LateUpdate() override;
    std::string TypeName() const override { return "ShrinkText"; }
    std::string DebugInfo() const override;

private:
    float PixelsPerUnit() const;
    int built_ = 0;
    std::string fitText_;
    float fitScale_ = -1;
    float fitWidth_ = -1, fitHeight_ = -1;
};

}  // namespace sky
