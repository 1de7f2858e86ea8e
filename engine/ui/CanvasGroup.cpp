/*
 * Gives a canvas group's type name and a one-line summary of its settings for debugging.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <fmt/format.h>

namespace sky {

std::string CanvasGroup::TypeName() const { return "CanvasGroup"; }

std::string CanvasGroup::DebugInfo() const {
    return fmt::format("alpha={:g} interactable={} blocksRaycasts={}", alpha, interactable, blocksRaycasts);
}

}  // namespace sky
