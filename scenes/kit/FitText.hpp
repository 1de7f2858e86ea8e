#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Vector2.hpp"

namespace sky {

class RectTransform;
class Text;

// Grows a box to the lines its label wraps onto, keeping the box's top edge,
// and moves the boxes `below` down by as much (their bottoms stay), so a long
// title pushes the text under it instead of running into it. The lines are
// measured as the renderer breaks them, at the canvas's current scale, and
// again whenever the text, its size or the scale change.
class FitText final : public Component {
public:
    Text* text = nullptr;                // the label, on this entity or a child
    float margin = 0;                    // how much taller the box is than the label
    std::vector<RectTransform*> below;

    // Measures now (also done in LateUpdate when something changed).
    void Refit();
    // How much taller than built the box is now.
    float grownBy() const { return grown_; }

    void LateUpdate() override;
    std::string TypeName() const override { return "FitText"; }
    std::string DebugInfo() const override;

private:
    struct Base {
        RectTransform* rect;
        Vector2 at, size;
    };
    bool Changed() const;
    float PixelsPerUnit() const;

    std::vector<Base> bases_;  // the layout as built, taken on the first fit
    std::string fitText_;
    int fitSize_ = 0;
    float fitScale_ = 0;
    float grown_ = 0;
};

}  // namespace sky
