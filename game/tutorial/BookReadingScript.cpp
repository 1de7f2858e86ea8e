#include "game/tutorial/BookReadingScript.hpp"

#include <cstddef>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"

namespace sky {

namespace {

// Bytes in the UTF-8 sequence that starts at `i`, so an accented letter or a
// dash appears whole instead of as a broken glyph for a frame.
std::size_t CharLength(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

void BookReadingScript::OnEnable() {
    // Each showing types the story afresh; a typing left over from a
    // component switched off and on again would interleave with it.
    StopCoroutine(typing_);
    typing_ = StartCoroutine(AutoTypeLion1());
}

Routine BookReadingScript::AutoTypeLion1() {
    // Real time: the story panel shows while the game is paused.
    co_await Wait::Realtime(waitTime1);
    Text* label = GetComponent<Text>();
    if (!label) {
        Log::Warning("BookReadingScript on '{}': no Text on the entity, the story is not shown", entity().Path());
        co_return;
    }
    label->text.clear();
    for (std::size_t i = 0; i < Story.size();) {
        const std::size_t n = CharLength(Story, i);
        label->text.append(Story, i, n);
        i += n;
        co_await Wait::Realtime(waitTime2);
    }
}

}  // namespace sky
