#include "scenes/hud/FrameTimeToggle.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/OverlayLabel.hpp"
#include "game/presentation/FPSDisplay.hpp"
#include "scenes/hud/FlightHud.hpp"
#include "scenes/hud/FrameProfileReadout.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

void TapF3(TestWorld& world) {
    Input::QueueKey(KeyCode::F3, true);
    world.Frame();
    Input::QueueKey(KeyCode::F3, false);
    world.Frame();
}

// The flight HUD carries the readout, hidden; F3 shows it and hides it
// again, and the choice is kept for the next flight.
TEST(FrameTimeToggle, F3_ShowsAndHidesTheReadoutAndTheChoiceIsKept) {
    TestWorld world;
    world.store();
    FlightHud::Build(world.Create("Level"));
    world.Frame();
    EXPECT_TRUE(OverlayLabel::Items().empty());
    TapF3(world);
    ASSERT_EQ(OverlayLabel::Items().size(), 1u);
    EXPECT_NE(OverlayLabel::Items().front().text.find(" ms ("), std::string::npos);
    EXPECT_EQ(world.store().GetInt(FrameTimeToggle::kKey), 1);

    FlightHud::Build(world.Create("NextLevel"));  // a later flight starts with it shown
    world.Frame();
    EXPECT_EQ(OverlayLabel::Items().size(), 2u);

    TapF3(world);
    EXPECT_TRUE(OverlayLabel::Items().empty());
    EXPECT_EQ(world.store().GetInt(FrameTimeToggle::kKey), 0);
}

// Under the readout, the passes that drew, with a line for them all; the
// driver is asked to measure one frame in thirty and no more.
TEST(FrameProfileReadout, ShowsTheMeasuredPassesAndMeasuresOneFrameInThirty) {
    FrameProfile p;
    p[FrameProfile::Pass::Terrain] = {3, 8932, 460800, 1.5};
    p[FrameProfile::Pass::Ui] = {16, 68, 92160, 0.25};
    const auto lines = FrameProfileReadout::Lines(p, 921600);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("terrain", 0), 0u);
    EXPECT_NE(lines[0].find("8932 tris  0.50 screens  1.50 ms"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("interface", 0), 0u) << lines[1];
    EXPECT_NE(lines[2].find("19 draws"), std::string::npos) << lines[2];
    EXPECT_TRUE(FrameProfileReadout::Lines(FrameProfile{}, 921600).empty()) << "nothing drawn, nothing shown";

    TestWorld world;
    auto* readout = world.Create("Readout")->AddComponent<FrameProfileReadout>();
    int measured = 0;
    for (int i = 0; i < 3 * FrameProfileReadout::kEveryFrames; ++i) {
        world.Frame();
        measured += FrameProfile::measuring() ? 1 : 0;
    }
    EXPECT_EQ(measured, 3);
    while (!FrameProfile::measuring()) world.Frame();
    readout->SetEnabled(false);
    EXPECT_FALSE(FrameProfile::measuring()) << "hidden, it leaves the driver alone";
}

}  // namespace
}  // namespace sky
