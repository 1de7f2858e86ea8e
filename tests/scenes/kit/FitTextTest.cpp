/*
 * Checks that a title which wraps onto more lines grows downwards and takes the space from the
 * content below it. The expected sizes come from TextLines::Wrap, called with the label's font
 * size and width, and are compared with the rectangles after a frame has let the layout settle.
 * The last test checks that measure itself, since the others rest on it. Real glyph widths are
 * needed, so the tests are skipped when the font is not loaded.
 */
#include "scenes/kit/FitText.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Entity.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/FontFace.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLines.hpp"
#include "scenes/gameplay/GameplayUi.hpp"
#include "tests/scenes/kit/KitTestKit.hpp"

namespace sky {
namespace {

// Screen pixels (y up) of a rectangle's top and bottom edges.
struct Edges {
    float top, bottom;
};
Edges EdgesOf(const Entity& e) {
    // Corners run from bottom left to top left, top right and bottom right, so 0 and 1 give the
    // left edge's two ends.
    auto c = e.GetComponent<RectTransform>()->GetWorldCorners();
    return {c[1].y, c[0].y};
}

// Where the ink of a middle-centred label's lines lies, as the renderer places them.
Edges InkOf(const Text& t) {
    auto c = t.GetComponent<RectTransform>()->GetWorldCorners();
    // Screen pixels per layout unit: a label 80 units high that covers 40 px gives 0.5. The font
    // size is in layout units and must be scaled by this before it is wrapped against a width in
    // pixels.
    const float scale = (c[1].y - c[0].y) / t.GetComponent<RectTransform>()->rect().height;
    TextLines::Block b = TextLines::Wrap(t.bold ? 1 : 0, t.displayText(), static_cast<float>(t.fontSize) * scale,
                                         c[3].x - c[0].x);
    const float middle = (c[1].y + c[0].y) * 0.5f;
    return {middle + b.height() * 0.5f, middle - b.height() * 0.5f};
}

class FitTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running.
        if (!FontFace::Default(0).loaded()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
};

TEST_F(FitTextTest, StoryTitleThatWrapsPushesTheStoryDownAtEveryScreenSize) {
    struct Case {
        int width, height;
    } screens[] = {{1920, 1080}, {1280, 720}, {2400, 1080}, {800, 600}};
    for (const Case& s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        TestWorld world;
        Screen::SetSize(s.width, s.height);
        Entity* root = world.Create("Gameplay");
        GameplayUi ui = GameplayUi::Build(root);
        Entity& title = *ui.storyTitle->entity().parent();
        Entity& story = *ui.storyPanel->FindChild("Text");
        // Taken before the text changes or a frame runs, these edges are the baseline for
        // everything measured below.
        const Edges titleBuilt = EdgesOf(title), storyBuilt = EdgesOf(story);

        ui.storyTitle->text = "LEVEL 1: The Old Lighthouse";
        ui.storyPanel->SetActive(true);
        world.Frames(120);  // the panel slides in when shown; measure it at rest
        // The title box is built 110 units high. If it covers 55 px the scale is 0.5, and the
        // check below wraps 32 px text in 480 px.
        const float scale = (titleBuilt.top - titleBuilt.bottom) / 110;
        ASSERT_GE(TextLines::Wrap(1, ui.storyTitle->text, 64 * scale, 960 * scale).lines.size(), 2u)
            << "the case needs a title that wraps";
        const Edges ink = InkOf(*ui.storyTitle);
        EXPECT_GE(ink.bottom, EdgesOf(story).top - 0.5f) << "the title's last line ends above the story's first";
        EXPECT_NEAR(EdgesOf(title).top, titleBuilt.top, 0.5f) << "the title keeps its top edge";
        EXPECT_LE(ink.top, titleBuilt.top + 0.5f) << "and stays inside its box, clear of the card's edge";
        EXPECT_NEAR(EdgesOf(story).bottom, storyBuilt.bottom, 0.5f) << "the story keeps its bottom";

        // The next level's short title puts everything back where it was built.
        ui.storyTitle->text = "LEVEL 2: Radar Dome";
        world.Frame();
        // One frame is enough here, because the panel is already at rest and only the text has
        // changed.
        EXPECT_NEAR(EdgesOf(title).bottom, titleBuilt.bottom, 0.5f);
        EXPECT_NEAR(EdgesOf(story).top, storyBuilt.top, 0.5f);
    }
}

TEST_F(FitTextTest, FitsAsManyLinesAsTheLabelWrapsOnto) {
    TestWorld world;
    Entity& screen = kittest::Screen();
    TitleDef d;
    d.size = {400, 80};
    d.fontSize = 40;
    Entity* under = Kit::Group(screen, "Under", Spot::Centre({0, -200}, {400, 200}));
    // Whatever is listed as below the title gives up the height the title gains.
    d.below = {under->GetComponent<RectTransform>()};
    Text* t = Kit::Title(screen, d);
    auto* fit = t->entity().parent()->GetComponent<FitText>();
    struct Case {
        const char* text;
        std::size_t lines;  // at least
    } cases[] = {{"", 1}, {"Short", 1}, {"Two words and then some more words", 2},
                 {"One\nTwo\nThree\nFour", 4}, {"Short", 1}};
    // The same title is reused for each case, so the last "Short" follows a four-line text and
    // shows that the growth is undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t->text = c.text;
        world.Frame();
        // 40 is the title's font size, and 360 is its 400 width less 40 for the label's side
        // margins.
        TextLines::Block b = TextLines::Wrap(1, c.text, 40, 360);
        if (*c.text) {
            ASSERT_GE(b.lines.size(), c.lines);
        }
        const float label = t->GetComponent<RectTransform>()->rect().height;
        EXPECT_GE(label + 0.01f, b.height()) << "the label is tall enough for its lines";
        // The title needs the text height, rounded up, plus 20, and grows by what exceeds its
        // built 80. A block 93.2 high gives 94 + 20 - 80 = 34, leaving 166 of the 200 below. A
        // block of 60 or less gives no growth.
        EXPECT_FLOAT_EQ(fit->grownBy(), std::max(0.0f, std::ceil(b.height()) + 20 - 80));
        EXPECT_FLOAT_EQ(under->GetComponent<RectTransform>()->rect().height, 200 - fit->grownBy());
    }
}

TEST(TextLinesTest, MeasuresWithoutARendererAndBreaksAtSpaces) {
    if (!FontFace::Default(0).loaded()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::string text = "the quick brown fox jumps over the lazy dog";
    TextLines::Block one = TextLines::Wrap(0, text, 20, 0);
    ASSERT_EQ(one.lines.size(), 1u) << "no width, no wrapping";
    // The widths go from exactly the unwrapped width, where rounding could cause a needless break,
    // down to a narrow column.
    for (float width : {one.width(), one.width() * 0.6f, one.width() * 0.3f, 60.0f}) {
        SCOPED_TRACE(width);
        TextLines::Block b = TextLines::Wrap(0, text, 20, width);
        std::u32string joined;
        for (const TextLines::Line& l : b.lines) {
            EXPECT_LE(l.width, width + 0.01f);
            // from and to are a half-open range of indices into the block's own UTF-32 text, not
            // into the UTF-8 string passed in.
            joined += b.text.substr(l.from, l.to - l.from);
            EXPECT_NE(b.text[l.from], U' ') << "a line does not start with the space it broke at";
        }
        std::u32string letters;
        for (char32_t c : b.text)
            if (c != U' ') letters += c;
        // Spaces at a break may belong to no line, so both sides are compared without them. A lost
        // or doubled letter still shows up.
        std::erase(joined, U' ');
        EXPECT_EQ(joined, letters) << "every letter is on some line";
        // Line height counts between baselines only. Three lines are two line heights plus one
        // ascent and one descent.
        EXPECT_FLOAT_EQ(b.height(), static_cast<float>(b.lines.size() - 1) * b.lineHeight + b.ascent + b.descent);
    }
    EXPECT_EQ(TextLines::Wrap(0, "Supercalifragilistic", 20, 60).lines.size() > 1, true) << "a long word is broken";
    EXPECT_EQ(TextLines::Wrap(0, "a\nb", 20, 400).lines.size(), 2u);
    EXPECT_GT(TextLines::Wrap(1, "WWWW", 20, 0).width(), TextLines::Wrap(0, "WWWW", 20, 0).width()) << "bold is wider";
}

}  // namespace
}  // namespace sky
