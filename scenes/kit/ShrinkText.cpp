/*
 * Finds the largest font size, in steps of two from the built size, at which a label's wrapped
 * text fits its box. LateUpdate compares text, scale and box with those of the last fit and calls
 * Refit on a difference. The scale starts at -1, which PixelsPerUnit never returns, so the first
 * frame with a rect measures.
 */
#include "scenes/kit/ShrinkText.hpp"

#include <fmt/format.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLines.hpp"

namespace sky {

// Divides the length of the rect's left edge in world space by its height in canvas units; 0 means
// no usable rect.
float ShrinkText::PixelsPerUnit() const {
    const RectTransform* r = text ? text->GetComponent<RectTransform>() : nullptr;
    if (!r || !(r->rect().height > 0)) return 0;
    auto c = r->GetWorldCorners();
    return (c[1] - c[0]).magnitude() / r->rect().height;
}

void ShrinkText::Refit() {
    if (!text) text = GetComponent<Text>();
    const RectTransform* r = text ? text->GetComponent<RectTransform>() : nullptr;
    if (!r) return;
    // Remembered at the first fit, before the size is touched. Later fits start from it again,
    // which lets the text grow back, and overwrite a font size set elsewhere.
    if (built_ == 0) built_ = text->fontSize;
    fitText_ = text->displayText();
    fitScale_ = PixelsPerUnit();
    fitWidth_ = r->rect().width;
    fitHeight_ = r->rect().height;
    // Without a screen the canvas units are the pixels of the reference size.
    const float scale = fitScale_ > 0 ? fitScale_ : 1.0f;
    // Box and font are both scaled to pixels, so the wrapping is measured at the size drawn.
    const float width = fitWidth_ * scale, height = fitHeight_ * scale;
    int size = built_;
    for (; size > smallest; size -= 2) {
        const TextLines::Block b = TextLines::Wrap(text->bold ? 1 : 0, fitText_, static_cast<float>(size) * scale, width);
        // A word too long for the line would be broken inside it; that is not a fit either.
        bool wordFits = true;
        for (std::size_t at = 0; at < fitText_.size() && wordFits;) {
            std::size_t end = fitText_.find_first_of(" \n", at);
            if (end == std::string::npos) end = fitText_.size();
            if (end > at) {
                const TextLines::Block word = TextLines::Wrap(text->bold ? 1 : 0, std::string_view(fitText_).substr(at, end - at),
                                                              static_cast<float>(size) * scale, 0);
                wordFits = word.width() <= width + 0.5f;
            }
            at = end + 1;
        }
        if (b.height() <= height + 0.5f && b.width() <= width + 0.5f && wordFits) break;
    }
    // Steps of two can jump past the limit: from 21 with a limit of 16 the loop tries 21, 19 and
    // 17, ends at 15, and 16 is used.
    text->fontSize = size < smallest ? smallest : size;
}

void ShrinkText::LateUpdate() {
    if (!text) text = GetComponent<Text>();
    const RectTransform* r = text ? text->GetComponent<RectTransform>() : nullptr;
    if (!r) return;
    if (text->displayText() != fitText_ || PixelsPerUnit() != fitScale_ || r->rect().width != fitWidth_ ||
        r->rect().height != fitHeight_)
        Refit();
}

std::string ShrinkText::DebugInfo() const { return fmt::format("size={} built={}", text ? text->fontSize : 0, built_); }

}  // namespace sky
