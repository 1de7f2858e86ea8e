#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Text;

// Keeps its own label showing what another label shows: the last-level panel
// repeats the reward figures the outcome writes into the level-complete panel.
class TextMirror final : public Component {
public:
    Text* source = nullptr;
    Text* text = nullptr;  // taken from the own entity when unset

    void LateUpdate() override;
    std::string TypeName() const override { return "TextMirror"; }
};

}  // namespace sky
