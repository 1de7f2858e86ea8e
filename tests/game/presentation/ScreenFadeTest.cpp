#include "game/presentation/ScreenFade.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

class ScreenFadeTest : public ::testing::Test {
protected:
    ScreenFadeTest() {
        world.engine().BeginBatch();
        fadeEntity = world.Create("Fade");
        image = fadeEntity->AddComponent<Image>();
        image->color = Color(0, 0, 0, 1);
        fade = fadeEntity->AddComponent<ScreenFade>();
        fadeEntity->SetActive(false);
        world.engine().EndBatch();
        world.Frame();
    }
    ~ScreenFadeTest() override { Time::timeScale = 1; }

    // Real seconds since it was shown.
    void RunTo(double t) { world.RealSeconds(shownAt + t - Time::realtimeSinceStartup()); }
    void Show() {
        fadeEntity->SetActive(true);
        shownAt = Time::realtimeSinceStartup();
    }

    TestWorld world;
    Entity* fadeEntity = nullptr;
    Image* image = nullptr;
    ScreenFade* fade = nullptr;
    double shownAt = 0;
};

// In real time, so it runs the same while the game clock is stopped (or fast
// during a cut-scene): up over 0.5 s, black for 0.2 s, down over 0.6 s, gone.
TEST_F(ScreenFadeTest, ScreenFade_DarkensHoldsClearsAndHidesInRealTime) {
    for (float scale : {1.0f, 0.0f, 5.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        Show();
        EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "starts clear, not at the colour it was left with";
        RunTo(0.25);
        EXPECT_NEAR(image->color.a, 0.5f, 0.07f);
        RunTo(0.6);
        EXPECT_FLOAT_EQ(image->color.a, 1.0f);
        RunTo(1.0);
        EXPECT_NEAR(image->color.a, 1.0f - (1.0f - 0.7f) / 0.6f, 0.1f);
        EXPECT_TRUE(fadeEntity->activeSelf());
        RunTo(1.4);
        EXPECT_FLOAT_EQ(image->color.a, 0.0f);
        EXPECT_FALSE(fadeEntity->activeSelf());
        EXPECT_EQ(world.engine().routineCount(), 0u);
    }
}

TEST_F(ScreenFadeTest, ScreenFade_ShownAgainMidwayStartsOverFromClear) {
    Show();
    RunTo(0.6);
    ASSERT_FLOAT_EQ(image->color.a, 1.0f);
    fadeEntity->SetActive(false);
    Show();
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    RunTo(0.25);
    EXPECT_NEAR(image->color.a, 0.5f, 0.07f);
    // The first fade, had it gone on, would have hidden the screen by now.
    RunTo(0.8);
    EXPECT_TRUE(fadeEntity->activeSelf());
    EXPECT_NEAR(image->color.a, 1.0f - (0.8f - 0.7f) / 0.6f, 0.1f);
    RunTo(1.4);
    EXPECT_FALSE(fadeEntity->activeSelf());
}

}  // namespace
}  // namespace sky
