#pragma once
#include <string>

#include "engine/ui/UiBehaviour.hpp"

namespace sky {

// Settings that a whole subtree inherits: its alpha multiplies into every
// widget below, interactable = false makes every selectable below inert, and
// blocksRaycasts = false lets rays pass through the subtree to what lies
// underneath. Nested groups combine unless ignoreParentGroups is set.
class CanvasGroup final : public UiBehaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    std::string TypeName() const override;
    std::string DebugInfo() const override;
};

}  // namespace sky
