/*
 * Copies the source label's text each frame, but only when it differs.
 */
#include "game/presentation/TextMirror.hpp"

#include "engine/ui/Text.hpp"

namespace sky {

void TextMirror::LateUpdate() {
    if (!text) text = GetComponent<Text>();
    if (source && text && text->text != source->text) text->text = source->text;
}

}  // namespace sky
