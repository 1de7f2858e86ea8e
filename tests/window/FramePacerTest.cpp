#include "platform/window/FramePacer.hpp"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(FramePacer, DeadlinesFollowAGridAndALateFrameRestartsIt) {
    struct Step {
        double frameEnd;
        double nextStart;
    };
    const Step steps[] = {
        {0.000, 0.020},  // the first frame opens the grid
        {0.005, 0.040},  // quick frames wait for their slot
        {0.043, 0.060},  // a slot overslept by 3 ms: the next slot keeps the pace
        {0.070, 0.080},
        {0.105, 0.105},  // late by less than a period: start at once ...
        {0.107, 0.120},  // ... and the grid is kept
        {0.500, 0.500},  // far behind: start now ...
        {0.501, 0.520},  // ... and the grid restarts from there, no burst of catch-up frames
    };
    FramePacer pacer(50);
    for (const Step& s : steps) EXPECT_NEAR(pacer.NextStart(s.frameEnd), s.nextStart, 1e-9) << s.frameEnd;
}

TEST(FramePacer, RateZeroNeverWaits) {
    FramePacer pacer(0);
    EXPECT_EQ(pacer.rate(), 0);
    for (double t : {0.0, 0.001, 5.0}) EXPECT_EQ(pacer.NextStart(t), t);
    pacer.SetRate(-3);
    EXPECT_EQ(pacer.NextStart(7.0), 7.0);
}

TEST(FramePacer, ChangingTheRateStartsAFreshGrid) {
    FramePacer pacer(60);
    pacer.NextStart(0);
    pacer.NextStart(0.01);
    pacer.SetRate(10);  // the window went to the background
    EXPECT_NEAR(pacer.NextStart(0.02), 0.12, 1e-9);
    EXPECT_NEAR(pacer.NextStart(0.13), 0.22, 1e-9);
}

}  // namespace
}  // namespace sky
