#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Text;

// One prompt line a button or zone can show and hide.
class PromptTextUI : public Component {
public:
    Text* promptText = nullptr;

    void ShowText(const std::string& prompt);
    void HideText();

    void Start() override;
    std::string TypeName() const override { return "PromptTextUI"; }
};

}  // namespace sky
