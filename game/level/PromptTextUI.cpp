/*
 * Shows and hides a prompt by switching the text's whole entity, hidden from the start; with no
 * text assigned, every call does nothing.
 */
#include "game/level/PromptTextUI.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/Text.hpp"

namespace sky {

void PromptTextUI::Start() {
    if (promptText) promptText->entity().SetActive(false);
}

void PromptTextUI::ShowText(const std::string& prompt) {
    if (!promptText) return;
    promptText->text = prompt;
    promptText->entity().SetActive(true);
}

void PromptTextUI::HideText() {
    if (promptText) promptText->entity().SetActive(false);
}

}  // namespace sky
