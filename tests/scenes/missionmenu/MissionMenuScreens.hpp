#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLines.hpp"

namespace sky::test {

// Presses a button by its entity path, as a tap on it would.
inline void Tap(const std::string& path) {
    Entity* e = Entity::Find(path);
    ASSERT_NE(e, nullptr) << path;
    auto* b = e->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->onClick.Invoke();
}

inline bool Shown(const std::string& path) {
    Entity* e = Entity::Find(path);
    return e && e->activeInHierarchy();
}

// Every label under `root` holds its text inside its box (the renderer's own
// line breaks, no word broken), and every box lies on the screen, with the
// panel where it stands open (a closed one waits a little below).
inline void ExpectFitsTheScreen(Entity& root, float screenWidth, float screenHeight) {
    root.GetComponent<RectTransform>()->anchoredPosition = {};
    for (RectTransform* r : root.GetComponentsInChildren<RectTransform>(true)) {
        const auto c = r->GetWorldCorners();
        const std::string path = r->entity().Path();
        EXPECT_GE(c[0].x, -0.5f) << path;
        EXPECT_GE(c[0].y, -0.5f) << path;
        EXPECT_LE(c[2].x, screenWidth + 0.5f) << path;
        EXPECT_LE(c[2].y, screenHeight + 0.5f) << path;
        auto* t = r->GetComponent<Text>();
        if (!t || t->displayText().empty()) continue;
        const float width = c[3].x - c[0].x, height = c[1].y - c[0].y;
        const float scale = height / r->rect().height;
        TextLines::Block b = TextLines::Wrap(t->bold ? 1 : 0, t->displayText(), static_cast<float>(t->fontSize) * scale, width);
        EXPECT_LE(b.width(), width + 0.5f) << path << ": " << t->displayText();
        EXPECT_LE(b.height(), height + 0.5f) << path << ": " << t->displayText();
        for (const TextLines::Line& l : b.lines) {
            const bool brokenWord = l.to < b.text.size() && l.to > l.from && b.text[l.to - 1] != U' ' && b.text[l.to] != U' ';
            EXPECT_FALSE(brokenWord) << path << ": a word broken in \"" << t->displayText() << "\"";
        }
    }
}

}  // namespace sky::test
