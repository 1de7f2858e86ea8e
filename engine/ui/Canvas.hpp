#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace sky {

// The root of an interface drawn over the screen. Children are laid out in
// canvas units over a reference resolution that is scaled to the window:
// the scale blends matching the width (0) and matching the height (1) on a
// logarithmic scale, so a 0.5 blend treats shrinking one side and growing
// the other evenly. Higher sortOrder draws on top and takes rays first.
// Every canvas is its own root, also one placed under another canvas.
class Canvas final : public UiBehaviour {
public:
    int sortOrder = 0;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;

    // Canvas units to screen pixels.
    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 size() const;
    // The window in pixels, as the canvas lays out against it.
    static Vector2 ScreenSize();

    // Active canvases, bottom first (sortOrder, then the order they became active).
    static std::vector<Canvas*> AllInDrawOrder();

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override;
    std::string DebugInfo() const override;
};

}  // namespace sky
