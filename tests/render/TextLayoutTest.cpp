/*
 * Lays strings out with glyphs from a FontAtlas and judges the result by the placed glyph boxes
 * alone, so the fixture needs neither a GL context nor a world. A face has to be loaded into its
 * slot before a layout can use it. The line breaks are also held against TextLines, which measures
 * the same text for the interface. The remaining cases cover UTF-8 decoding, an atlas that runs
 * full and a font that is missing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "engine/ui/TextLines.hpp"
#include "render/GlRenderer.hpp"
#include "render/detail/FontAtlas.hpp"
#include "render/detail/TextLayout.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;
using namespace sky::detail;

namespace {

class RenderTextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without the font skips these tests, whereas a font that is there but cannot be
        // loaded fails them.
        if (!std::filesystem::exists(GlRenderer::kDefaultFont)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        ASSERT_TRUE(atlas.LoadFace(0, GlRenderer::kDefaultFont));
    }
    std::vector<PlacedGlyph> Lay(std::string_view text, float width, float height, TextAnchor a = TextAnchor::UpperLeft,
                                 float size = 20) {
        TextLayout::Request r;
        r.text = text;
        r.fontSize = size;
        r.width = width;
        r.height = height;
        r.alignment = a;
        std::vector<PlacedGlyph> out;
        TextLayout::Layout(atlas, r, out);
        return out;
    }
    // Sorts glyph tops into bands of 20, the default size in Lay, so it suits text of that size
    // only. Tops at 398 and 385 share band 19, and one at 375 falls into band 18.
    static std::set<int> Rows(const std::vector<PlacedGlyph>& glyphs) {
        std::set<int> rows;
        for (const PlacedGlyph& g : glyphs) rows.insert(static_cast<int>(g.y1 / 20));
        return rows;
    }
    FontAtlas atlas;
};

TEST_F(RenderTextLayout, WrapsAtSpacesWithinTheWidth) {
    auto glyphs = Lay("the quick brown fox jumps over the lazy dog", 120, 400);
    ASSERT_FALSE(glyphs.empty());
    // One unit of slack over the width of 120, as a glyph's ink may reach slightly past its
    // advance.
    for (const PlacedGlyph& g : glyphs) EXPECT_LE(g.x1, 121.0f);
    EXPECT_GE(Rows(glyphs).size(), 3u);
    EXPECT_EQ(Rows(Lay("the quick brown fox", 0, 400)).size(), 1u) << "no width, no wrapping";
    EXPECT_EQ(Rows(Lay("a\nb", 400, 400)).size(), 2u) << "a newline breaks";
    // A word longer than the line is broken inside it.
    auto longWord = Lay("Supercalifragilistic", 60, 400);
    for (const PlacedGlyph& g : longWord) EXPECT_LE(g.x1, 61.0f);
    EXPECT_GE(Rows(longWord).size(), 2u);
}

TEST_F(RenderTextLayout, AlignmentPlacesTheBlock) {
    struct Case {
        TextAnchor anchor;
        float expectX;  // 0 left edge, 0.5 centre, 1 right edge of the ink
        float expectY;  // 0 bottom, 0.5 middle, 1 top
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 1},    {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 0},   {TextAnchor::UpperRight, 1, 1},
                          {TextAnchor::LowerLeft, 0, 0},    {TextAnchor::MiddleLeft, 0, 0.5f}};
    const float w = 300, h = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        auto glyphs = Lay("Hop", w, h, c.anchor, 40);
        ASSERT_FALSE(glyphs.empty());
        // The bounds start inside out, so the first glyph sets all four of them.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const PlacedGlyph& g : glyphs) {
            x0 = std::min(x0, g.x0);
            x1 = std::max(x1, g.x1);
            y0 = std::min(y0, g.y0);
            y1 = std::max(y1, g.y1);
        }
        // Picks the part of the ink that the anchor fixes. For LowerRight in the 300 x 200 box
        // that is the right edge, expected near 300, and the bottom, expected near 0.
        float inkX = c.expectX == 0 ? x0 : c.expectX == 1 ? x1 : (x0 + x1) * 0.5f;
        float inkY = c.expectY == 0 ? y0 : c.expectY == 1 ? y1 : (y0 + y1) * 0.5f;
        // Side bearings and the space kept for descenders and accents: a few pixels.
        EXPECT_NEAR(inkX, c.expectX * w, 6);
        EXPECT_NEAR(inkY, c.expectY * h, 12);
    }
}

TEST_F(RenderTextLayout, DrawsTheLinesTheInterfaceMeasuredWithoutIt) {
    // The interface sizes its boxes from the game's own faces, read without a
    // renderer; the renderer must break the same text into as many lines.
    ASSERT_TRUE(atlas.LoadFace(1, GlRenderer::kDefaultBoldFont));
    struct Case {
        const char* text;
        float size, width;
    } cases[] = {
        {"LEVEL 1: The Old Lighthouse", 64, 960},           // the story title at the reference size
        {"LEVEL 1: The Old Lighthouse", 64 * 2 / 3.0f, 640},  // and in a 1280 x 720 window
        {"Fly the checkpoints to Harbour Island and stop on its runway", 32, 960},
        {"Home Tower: Drone flight cleared. Turn right, head south-west.", 34 * 2 / 3.0f, 640},
        {"Supercalifragilisticexpialidocious", 40, 200},
        {"Big", 200, 150},  // past the largest bitmap size: scaled glyphs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.size << " in " << c.width);
        TextLayout::Request r;
        r.text = c.text;
        r.face = 1;
        r.fontSize = c.size;
        r.width = c.width;
        r.height = 1000;
        std::vector<PlacedGlyph> glyphs;
        TextLayout::Layout(atlas, r, glyphs);
        // Rows of ink: glyph tops within a line differ by less than half the size.
        std::vector<float> tops;
        for (const PlacedGlyph& g : glyphs) tops.push_back(g.y1);
        std::sort(tops.begin(), tops.end(), std::greater<>());
        // No glyphs means no rows; otherwise the first top opens the first row, and the loop adds
        // one for each large gap.
        std::size_t rows = tops.empty() ? 0 : 1;
        // The tops run from high to low. At size 40 a new row needs a drop of more than 24, so
        // tops at 990, 981 and 943 make two rows.
        for (std::size_t i = 1; i < tops.size(); ++i)
            if (tops[i - 1] - tops[i] > c.size * 0.6f) ++rows;
        EXPECT_EQ(rows, TextLines::Wrap(1, c.text, c.size, c.width).lines.size());
    }
}

TEST_F(RenderTextLayout, DecodesUtf8AndMarksBadBytes) {
    // One character each of one, two, three and four bytes.
    EXPECT_EQ(TextLines::Decode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(TextLines::Decode("a\xFF" "b"), (std::u32string{U'a', U'\uFFFD', U'b'}));
    // Each byte of the unfinished sequence gets its own mark, so two bytes give two.
    EXPECT_EQ(TextLines::Decode("\xE2\x82"), (std::u32string{U'\uFFFD', U'\uFFFD'})) << "cut short";
}

TEST_F(RenderTextLayout, AFullAtlasStartsOverAndStillServes) {
    int generation = atlas.generation();
    // Each size adds the 58 characters from A to z. The loop stops as soon as the generation
    // changes, and the largest size bounds it if that never happens.
    for (int size = 20; size <= FontAtlas::kMaxPixelSize && atlas.generation() == generation; size += 2)
        for (char32_t c = U'A'; c <= U'z'; ++c) atlas.GlyphOf(0, size, c);
    EXPECT_NE(atlas.generation(), generation) << "the sizes filled the atlas";
    // Asks again after the restart, when earlier glyphs may have lost their places: the atlas has
    // to supply usable texture coordinates once more.
    FontAtlas::Glyph g = atlas.GlyphOf(0, 30, U'W');
    EXPECT_TRUE(g.visible);
    EXPECT_GT(g.u1, g.u0);
    EXPECT_LE(g.u1, 1.0f);
    EXPECT_LE(g.v1, 1.0f);
    // A space moves the pen but has no ink.
    EXPECT_FALSE(atlas.GlyphOf(0, 30, U' ').visible);
}

TEST(RenderFontAtlas, MissingFontIsReportedAndDrawsNothing) {
    TestWorld world;  // captures the log
    Log::SetQuiet(true);
    FontAtlas atlas;
    EXPECT_FALSE(atlas.LoadFace(0, "/nonexistent/font.ttf"));
    Log::SetQuiet(false);
    EXPECT_TRUE(world.log().Contains("cannot read the font file /nonexistent/font.ttf"));
    EXPECT_EQ(atlas.Resolve(0), -1);
    TextLayout::Request r;
    r.text = "Hello";
    // Starts with one glyph in the list, so the check below shows that Layout empties its output
    // even when no face can be found.
    std::vector<PlacedGlyph> out{PlacedGlyph{}};
    TextLayout::Layout(atlas, r, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
