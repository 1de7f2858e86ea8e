/*
 * LateUpdate compares the label with what the last fit measured and calls Refit on a difference.
 * Refit works from the layout saved on the first fit, so repeated fits don't add up and a shorter
 * text shrinks the box again.
 */
#include "scenes/kit/FitText.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLines.hpp"

namespace sky {

// Compares the label's edge in world space with its height in canvas units; 0 means there is
// nothing to measure.
float FitText::PixelsPerUnit() const {
    const RectTransform* r = text ? text->GetComponent<RectTransform>() : nullptr;
    if (!r) return 0;
    const float units = r->rect().height;
    if (!(units > 0)) return 0;
    auto c = r->GetWorldCorners();
    return (c[1] - c[0]).magnitude() / units;
}

bool FitText::Changed() const {
    return text && (text->displayText() != fitText_ || text->fontSize != fitSize_ || PixelsPerUnit() != fitScale_);
}

void FitText::Refit() {
    auto* own = GetComponent<RectTransform>();
    auto* label = text ? text->GetComponent<RectTransform>() : nullptr;
    if (!own || !label) return;
    if (bases_.empty()) {
        bases_.push_back({own, own->anchoredPosition, own->sizeDelta});
        for (RectTransform* r : below)
            if (r) bases_.push_back({r, r->anchoredPosition, r->sizeDelta});
    }
    fitText_ = text->displayText();
    fitSize_ = text->fontSize;
    // The raw 0 is kept here, so Changed still matches when there is no scale.
    fitScale_ = PixelsPerUnit();
    // Without a screen the canvas units are the pixels of the reference size.
    const float scale = fitScale_ > 0 ? fitScale_ : 1.0f;
    const float width = label->rect().width * scale;
    const TextLines::Block block =
        TextLines::Wrap(text->bold ? 1 : 0, fitText_, static_cast<float>(fitSize_) * scale, width);
    // Wrapping is done in pixels, so the height goes back to canvas units before the margin is
    // added.
    const float needed = std::ceil(block.height() / scale) + margin;
    grown_ = std::max(0.0f, needed - bases_.front().size.y);
    // The box keeps its top edge and grows downwards; the boxes below lose the
    // same height at their tops.
    for (std::size_t i = 0; i < bases_.size(); ++i) {
        const Base& b = bases_[i];
        const float pivot = b.rect->pivot.y;
        if (i == 0) {
            b.rect->sizeDelta = {b.size.x, b.size.y + grown_};
            // With pivot 0.5, growing from 110 to 150 moves the box down 20, which leaves its top
            // where it was.
            b.rect->anchoredPosition = {b.at.x, b.at.y - grown_ * (1 - pivot)};
        } else {
            b.rect->sizeDelta = {b.size.x, std::max(0.0f, b.size.y - grown_)};
            b.rect->anchoredPosition = {b.at.x, b.at.y - grown_ * pivot};
        }
    }
}

void FitText::LateUpdate() {
    if (Changed()) Refit();
}

std::string FitText::DebugInfo() const { return fmt::format("grown={:.0f}", grown_); }

}  // namespace sky
