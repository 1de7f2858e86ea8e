#include "scenes/kit/SlideIn.hpp"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.hpp"
#include "scenes/kit/Kit.hpp"
#include "tests/scenes/kit/KitTestKit.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// A panel comes in from the side of the screen it is pinned to; one in the
// middle or over the whole screen rises from the bottom.
TEST(SlideIn, Attach_ComesInFromTheEdgeThePanelLeansTo) {
    struct Case {
        Spot spot;
        SlideType want;
    } cases[] = {
        {Spot::Fill(), SlideType::FromBottom},
        {Spot::Centre({0, 0}, {600, 400}), SlideType::FromBottom},
        {Spot::At({0, 0.5f}, {200, 0}, {300, 600}), SlideType::FromLeft},
        {Spot::At({1, 0.5f}, {-200, 0}, {300, 600}), SlideType::FromRight},
        {Spot::At({0.5f, 1}, {0, -100}, {900, 150}), SlideType::FromTop},
        {Spot::At({0.5f, 0}, {0, 100}, {900, 150}), SlideType::FromBottom},
    };
    for (const Case& k : cases) {
        TestWorld world;
        Entity* panel = Kit::Group(kittest::Screen(), "Panel", k.spot);
        UISlideIn* slide = SlideIn::Attach(*panel, 0.3f);
        EXPECT_EQ(slide->slideType, k.want) << k.spot.anchor.x << "," << k.spot.anchor.y;
        EXPECT_FLOAT_EQ(slide->smooth, 0.3f);
    }
}

}  // namespace
}  // namespace sky
