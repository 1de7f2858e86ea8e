/*
 * Checks the frame-rate label in three parts: its layout for a given screen, the smoothing of
 * `deltaTime` over many frames, and the text that `Readout` makes from a frame time. The label is
 * read back from the `OverlayLabel` items left by the last frame.
 */
#include "game/presentation/FPSDisplay.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/OverlayLabel.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

TEST(FPSDisplay, FPSDisplay_LabelIsSizedFromTheScreenHeightInWholePixels) {
    struct Case {
        int width, height;
        float rectHeight;
        // Both sizes drop their fractions: the height is 2% of the screen and the font 10%. For
        // 1080 that is 21.6, cut to 21, and 108; for 49 it is 0.98, cut to 0, and 4.
        int font;
    } cases[] = {{1920, 1080, 21, 108}, {1280, 720, 14, 72}, {640, 49, 0, 4}};
    for (const Case& k : cases) {
        TestWorld world;
        Screen::SetSize(k.width, k.height);
        world.Create("Fps")->AddComponent<FPSDisplay>();
        world.Frame();
        ASSERT_EQ(OverlayLabel::Items().size(), 1u);
        const OverlayLabel::Item& item = OverlayLabel::Items().front();
        EXPECT_FLOAT_EQ(item.rect.x, 0);
        EXPECT_FLOAT_EQ(item.rect.y, 0);
        EXPECT_FLOAT_EQ(item.rect.width, static_cast<float>(k.width));
        EXPECT_FLOAT_EQ(item.rect.height, k.rectHeight) << k.height;
        EXPECT_EQ(item.style.fontSize, k.font) << k.height;
        EXPECT_EQ(item.style.alignment, TextAnchor::UpperLeft);
        EXPECT_EQ(item.style.color, Color::white());
    }
}

TEST(FPSDisplay, FPSDisplay_SmoothsTowardsTheRealFrameTime) {
    TestWorld world;
    auto* fps = world.Create("Fps")->AddComponent<FPSDisplay>();
    // Each frame closes a tenth of the gap, so after 200 frames practically nothing of the
    // starting value is left.
    world.Frames(200, 0.02);
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-4f);
    EXPECT_EQ(OverlayLabel::Items().front().text, "20.0 ms (50 fps)");
    world.Frame(0.04);  // one slow frame moves it a tenth of the way
    EXPECT_NEAR(fps->deltaTime, 0.022f, 1e-4f);
    // Paused, the frames still cost time and the readout still says so.
    Time::timeScale = 0;
    // Starting from 0.022, the value returns to 0.02. With scaled time it would sink towards 0
    // instead.
    world.Frames(200, 0.02);
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-4f);
}

TEST(FPSDisplay, FPSDisplay_ReadoutRoundsAndNeverDividesByZero) {
    EXPECT_EQ(FPSDisplay::Readout(1.0f / 60), "16.7 ms (60 fps)");
    // 1 / 0.0123 is about 81.3, shown as 81. A frame time of 0 is handled separately and gives 0
    // fps.
    EXPECT_EQ(FPSDisplay::Readout(0.0123f), "12.3 ms (81 fps)");
    EXPECT_EQ(FPSDisplay::Readout(0), "0.0 ms (0 fps)");
}

}  // namespace
}  // namespace sky
