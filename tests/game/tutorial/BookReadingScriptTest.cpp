/*
 * Checks the typewriter effect that writes a story into a label one character at a time. Most
 * tests build the panel hidden with its story already set; showing it starts the typing, and the
 * test steps real time or frames and reads the label as it grows. Hiding the panel or switching
 * the component off stops the typing, and the next start begins again from the first character.
 */
#include "game/tutorial/BookReadingScript.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

struct StoryPanel {
    Entity* entity;
    Text* label;
    BookReadingScript* book;
};

// The story label as the level bootstrap leaves it: the story handed over
// while the panel is still hidden, shown later.
StoryPanel MakePanel(TestWorld& world, std::string story, std::string oldText = "old") {
    Entity* e = world.Create("Story");
    e->SetActive(false);
    Text* label = e->AddComponent<Text>();
    label->text = std::move(oldText);
    BookReadingScript* book = e->AddComponent<BookReadingScript>();
    book->Story = std::move(story);
    return {e, label, book};
}

TEST(BookReadingScriptTest, BookReadingScript_TypesInRealTimeWhateverTheTimeScale) {
    const std::string story(200, 'x');
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << scale);
        TestWorld world;
        StoryPanel p = MakePanel(world, story);
        Time::timeScale = scale;
        p.entity->SetActive(true);
        world.RealSeconds(0.05);
        EXPECT_EQ(p.label->text, "old") << "the first wait has not passed";
        world.RealSeconds(0.05);
        EXPECT_EQ(p.label->text, "x");
        // 0.1 s, then a character every 0.05 s: the last lands at 10.05 s.
        world.RealSeconds(9.9);
        // Now 10.0 s in: one character at 0.1 s and 9.9 / 0.05 = 198 after it make 199. The 200th
        // is due at 0.1 + 199 × 0.05 = 10.05 s.
        EXPECT_EQ(p.label->text.size(), 199u);
        world.RealSeconds(0.1);
        EXPECT_EQ(p.label->text, story);
    }
}

TEST(BookReadingScriptTest, BookReadingScript_AppendsEachCharacterAsStored) {
    TestWorld world;
    const std::string story = "A b\n\xC3\xA9!";  // a space, a line break and a two-byte letter
    StoryPanel p = MakePanel(world, story);
    p.entity->SetActive(true);
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        world.Frame();
        // Records only changes, so the number of frames between two characters does not matter,
        // while a skipped or half-written step would still show in the list.
        if (seen.empty() || seen.back() != p.label->text) seen.push_back(p.label->text);
    }
    // The old text, then one step for each of six characters. Both bytes of the accented letter
    // arrive together, because a label cut between them would not be valid UTF-8.
    const std::vector<std::string> expected = {"old", "A", "A ", "A b", "A b\n", "A b\n\xC3\xA9", story};
    EXPECT_EQ(seen, expected);
}

TEST(BookReadingScriptTest, BookReadingScript_EmptyStoryClearsTheLabel) {
    TestWorld world;
    StoryPanel p = MakePanel(world, "");
    p.entity->SetActive(true);
    world.RealSeconds(0.05);
    // The first wait holds even with nothing to type: the old text is cleared only at 0.1 s.
    EXPECT_EQ(p.label->text, "old");
    world.RealSeconds(0.05);
    EXPECT_EQ(p.label->text, "");
}

TEST(BookReadingScriptTest, BookReadingScript_EachShowingTypesTheStoryAgain) {
    TestWorld world;
    StoryPanel p = MakePanel(world, "abcdefghijklmnopqrstuvwxyz");
    p.entity->SetActive(true);
    // The first letter takes 0.1 s and four more take 0.05 s each, which makes five.
    world.RealSeconds(0.1 + 0.05 * 4);
    const std::string partial = p.label->text;
    EXPECT_EQ(partial, "abcde");

    p.entity->SetActive(false);
    world.RealSeconds(1.0);
    EXPECT_EQ(p.label->text, partial) << "hiding leaves what was typed";

    p.entity->SetActive(true);
    world.RealSeconds(0.05);
    // Showing the panel does not clear the label at once; the old text stays until the first wait
    // is over.
    EXPECT_EQ(p.label->text, partial);
    world.RealSeconds(0.05);
    EXPECT_EQ(p.label->text, "a") << "typed again from an empty label";

    // Switching the component itself off and on starts afresh too, instead of
    // a second typist interleaving with the first.
    world.RealSeconds(0.2);
    p.book->SetEnabled(false);
    p.book->SetEnabled(true);
    // 26 letters need 0.1 + 25 × 0.05 = 1.35 s. The spare half second gives a second typist time
    // to spoil the text if one were still running.
    world.RealSeconds(0.1 + 0.05 * 25 + 0.5);
    EXPECT_EQ(p.label->text, p.book->Story);
}

TEST(BookReadingScriptTest, BookReadingScript_WithoutALabelSaysSo) {
    TestWorld world;
    Entity* e = world.Create("Story");
    e->AddComponent<BookReadingScript>()->Story = "abc";
    // Well past the 0.1 s first wait, so the typing has had its chance to look for a label.
    world.RealSeconds(0.5);
    EXPECT_TRUE(world.log().Contains("no Text"));
}

}  // namespace
}  // namespace sky
