#pragma once
#include <string>

#include "engine/ui/UiBehaviour.hpp"

namespace sky {

// Clips the entity's descendants to its rectangle (and to the shape of its
// own Image, for the renderer): they are drawn and take rays only inside it.
class Mask final : public UiBehaviour {
public:
    // Whether the masking entity's own graphic is drawn.
    bool showMaskGraphic = true;

    std::string TypeName() const override;
};

}  // namespace sky
