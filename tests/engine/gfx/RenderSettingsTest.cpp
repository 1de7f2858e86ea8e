/*
 * Checks how the fog settings turn into a blend factor and how a sky material turns a direction
 * into a colour. The settings are static and shared by the whole process, so the fixture resets
 * them before and after each test. A test then sets the fields it needs and asks for a result by
 * distance and height, or by direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/RenderSettings.hpp"

using namespace sky;

namespace {
class RenderSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RenderSettings::Reset(); }
    void TearDown() override { RenderSettings::Reset(); }
};
}  // namespace

TEST_F(RenderSettingsTest, FogFactorByMode) {
    struct Case {
        FogMode mode;
        float distance;
        float expected;
    };
    // Linear fog rises from 0 at 100 to 1 at 300, so 200 gives 100 / 200 = 0.5, and 50 and 400
    // clamp. Squared fog at 200 has the exponent (0.01 × 200)² = 4.
    RenderSettings::fogStartDistance = 100;
    RenderSettings::fogEndDistance = 300;
    RenderSettings::fogDensity = 0.01f;
    std::vector<Case> cases = {
        {FogMode::Linear, 50, 0},
        {FogMode::Linear, 200, 0.5f},
        {FogMode::Linear, 400, 1},
        {FogMode::Exponential, 100, 1 - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 200, 1 - std::exp(-4.0f)},
    };
    EXPECT_EQ(RenderSettings::FogFactor(1000, 0), 0.0f);  // fog off
    RenderSettings::fog = true;
    for (const Case& k : cases) {
        RenderSettings::fogMode = k.mode;
        EXPECT_NEAR(RenderSettings::FogFactor(k.distance, 0), k.expected, 1e-5f) << k.distance;
    }
}

TEST_F(RenderSettingsTest, HeightFogThickensLowDownAndAddsToDistanceFog) {
    RenderSettings::heightFog = true;
    RenderSettings::heightFogBase = 10;
    RenderSettings::heightFogTop = 30;
    RenderSettings::heightFogDensity = 0.8f;
    EXPECT_NEAR(RenderSettings::FogFactor(0, 5), 0.8f, 1e-6f);
    // Height 20 is halfway from base 10 to top 30, leaving half of 0.8.
    EXPECT_NEAR(RenderSettings::FogFactor(0, 20), 0.4f, 1e-6f);
    EXPECT_NEAR(RenderSettings::FogFactor(0, 31), 0.0f, 1e-6f);
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 100;
    // Half the light through the distance fog, 60 % through the height fog.
    EXPECT_NEAR(RenderSettings::FogFactor(50, 20), 1 - 0.5f * 0.6f, 1e-6f);
}

TEST_F(RenderSettingsTest, SkyMaterialHoldsAVerticalGradient) {
    auto night = RenderSettings::CreateSkyMaterial("Night", Color::black(), Color::blue(), Color::gray());
    EXPECT_EQ(night->GetColor(RenderSettings::skyTopColorName), Color::black());
    EXPECT_EQ(RenderSettings::SkyColor(*night, {0, 1, 0}), Color::black());
    EXPECT_EQ(RenderSettings::SkyColor(*night, {1, 0, 0}), Color::blue());
    EXPECT_EQ(RenderSettings::SkyColor(*night, {0, -5, 0}), Color::gray());
    // The direction rises 30° and is not unit length; normalised, its y is 0.5, halfway from blue
    // horizon to black top.
    Color halfUp = RenderSettings::SkyColor(*night, Vector3{1, 0, 0} + Vector3{0, 1, 0} * std::tan(30 * 3.14159265f / 180));
    EXPECT_NEAR(halfUp.b, 0.5f, 1e-4f);

    RenderSettings::skybox = night;
    RenderSettings::fog = true;
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::skybox, nullptr);
    EXPECT_FALSE(RenderSettings::fog);
}
