/*
 * Checks two small widgets frame by frame. ShrinkText lowers a label's font size until its caption
 * fits the box and raises it again for a short one; the result is measured independently with
 * TextLines::Wrap. Pulse swells and fades a glow on real time, so its test stops the game clock
 * and samples the size and alpha over many frames.
 */
#include "scenes/kit/ShrinkText.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/FontFace.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLines.hpp"
#include "scenes/kit/Pulse.hpp"
#include "tests/scenes/kit/KitTestKit.hpp"

namespace sky {
namespace {

TEST(ShrinkText, StepsDownUntilTheTextFitsAndGrowsBackWhenItIsShortAgain) {
    if (!FontFace::Default(0).loaded()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Case {
        int width, height;
    };
    for (const Case& s : {Case{1280, 720}, Case{1024, 768}, Case{2560, 1080}}) {
        SCOPED_TRACE(s.width);
        TestWorld world;
        sky::Screen::SetSize(s.width, s.height);
        Entity& screen = kittest::Screen();
        Entity* box = Kit::Group(screen, "Box", Spot::Centre({}, {300, 90}));
        Text* t = Kit::Label(*box, {"Label", "OK", Spot::Fill(), TypeScale::button, TextAnchor::MiddleCenter, true, Palette::text});
        auto* shrink = t->entity().AddComponent<ShrinkText>();
        // The component works on the label it is given here, so this is set before the first frame
        // runs.
        shrink->text = t;
        world.Frame();
        EXPECT_EQ(t->fontSize, TypeScale::button) << "a short caption keeps its size";

        t->text = "UNBELIEVABLY LONG CAPTION";
        world.Frame();
        EXPECT_LT(t->fontSize, TypeScale::button);
        auto c = t->GetComponent<RectTransform>()->GetWorldCorners();
        // The label fills a box 90 units high, so this is pixels per unit: a box covering 60 px
        // gives 2/3. The font size is scaled by it to match the corners.
        const float scale = (c[1].y - c[0].y) / 90.0f;
        const TextLines::Block b = TextLines::Wrap(1, t->text, static_cast<float>(t->fontSize) * scale, c[2].x - c[0].x);
        EXPECT_LE(b.height(), (c[1].y - c[0].y) + 0.5f);
        // Wrap breaks a word that is too long, so the height check alone could pass with a split
        // word. A width of 0 turns wrapping off and gives the word's full width.
        const TextLines::Block word = TextLines::Wrap(1, "UNBELIEVABLY", static_cast<float>(t->fontSize) * scale, 0);
        EXPECT_LE(word.width(), c[2].x - c[0].x + 0.5f) << "no word is broken inside";

        // Fifty digits without a space offer nowhere to break, so the text cannot fit and the size
        // must stop at its floor.
        t->text = "12345678901234567890123456789012345678901234567890";
        world.Frame();
        EXPECT_EQ(t->fontSize, shrink->smallest) << "never below the smallest size";

        t->text = "OK";
        world.Frame();
        EXPECT_EQ(t->fontSize, TypeScale::button);
    }
}

TEST(Pulse, BreathesOnRealTimeEvenWithTheGameStopped) {
    TestWorld world;
    Entity& screen = kittest::Screen();
    Entity* glow = Kit::Box(screen, {"Glow", Spot::Centre({}, {100, 100}), {SpriteShape::Ring, Palette::gold, 0, false}});
    auto* pulse = glow->AddComponent<Pulse>();
    auto* rect = glow->GetComponent<RectTransform>();
    Time::timeScale = 0;
    world.Frame();
    float largest = 0, smallest = 1e9f, faintest = 1;
    // Ninety frames are 1.5 seconds, long enough for the glow to pass through both ends of its
    // range. The extremes are collected because the phase on a given frame is not fixed.
    for (int i = 0; i < 90; ++i) {
        world.Frame();
        largest = std::max(largest, rect->sizeDelta.x);
        smallest = std::min(smallest, rect->sizeDelta.x);
        faintest = std::min(faintest, glow->GetComponent<Image>()->color.a);
    }
    // grow is a fraction of the built size: 0.1 would take 100 to 110.
    EXPECT_NEAR(largest, 100 * (1 + pulse->grow), 1.0f);
    EXPECT_NEAR(smallest, 100, 1.0f);
    EXPECT_NEAR(faintest, pulse->minAlpha, 0.05f);
    // Shown again, it starts from its own size, not from where it stopped.
    glow->SetActive(false);
    glow->SetActive(true);
    world.Frame();
    // One frame after being shown, the glow may have grown a little, but by less than 2 units.
    EXPECT_LT(rect->sizeDelta.x, 102);
}

}  // namespace
}  // namespace sky
