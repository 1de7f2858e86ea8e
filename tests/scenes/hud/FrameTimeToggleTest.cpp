#include "scenes/hud/FrameTimeToggle.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/OverlayLabel.hpp"
#include "game/presentation/FPSDisplay.hpp"
#include "scenes/hud/FlightHud.hpp"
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

}  // namespace
}  // namespace sky
