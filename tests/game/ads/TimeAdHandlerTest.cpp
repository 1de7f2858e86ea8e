/*
 * Runs timed advert breaks in a simulated world and checks when the countdown, the loading panel
 * and the reset come. Break wires a handler to its widgets and runs the first frame. Watch then
 * steps the world and notes in a Timeline when the visible state changes, which the tests compare
 * with the interval given as adTime.
 */
#include "game/ads/TimeAdHandler.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

struct Break {
    TimeAdHandler* handler = nullptr;
    Text* label = nullptr;
    Entity* panel = nullptr;

    Break(TestWorld& w, float adTime, bool withLabel = true) {
        w.store();
        // The handler's fields are filled in before the batch ends, so it meets its first frame
        // fully wired.
        w.engine().BeginBatch();
        Entity* root = w.Create("Free");
        panel = w.Create("LoadingAd", root);
        panel->SetActive(false);
        handler = root->AddComponent<TimeAdHandler>();
        handler->adTime = adTime;
        handler->loadingAd = panel;
        if (withLabel) {
            label = w.Create("Count", root)->AddComponent<Text>();
            // Stale text on purpose: the first test expects it to be empty after the first frame,
            // which proves the handler clears it.
            label->text = "left over";
            handler->CountText = label;
        }
        w.engine().EndBatch();
        w.Frame();
    }
};

// Game seconds (from the first frame) at which the countdown first reads
// `text`, the loading panel first shows and first hides again (the advert
// asked for), scanning in steps of 1/60 s.
struct Timeline {
    // A negative time means the event was not seen, which is how tests assert that something did
    // not happen.
    double threeSeconds = -1, panelShown = -1, advert = -1, secondAdvert = -1;
};

Timeline Watch(TestWorld& w, Break& b, double seconds) {
    Timeline t;
    bool wasShown = false;
    const double start = Time::timeAsDouble;
    while (Time::timeAsDouble - start < seconds) {
        w.Frame();
        const double now = Time::timeAsDouble - start;
        if (t.threeSeconds < 0 && b.label && b.label->text == "Advertisement in 3s") t.threeSeconds = now;
        const bool shown = b.panel->activeSelf();
        if (shown && t.panelShown < 0) t.panelShown = now;
        // The panel going from shown to hidden marks an advert. The first such moment fills
        // advert; a later one goes to secondAdvert and would overwrite an earlier value there.
        if (wasShown && !shown) (t.advert < 0 ? t.advert : t.secondAdvert) = now;
        wasShown = shown;
    }
    return t;
}

TEST(TimeAdHandlerTest, TimeAdHandler_CountsDownAfter57SecondsAndBreaksEvery61) {
    TestWorld w;
    Break b(w, 60);
    EXPECT_EQ(b.label->text, "");
    // Long enough for two full cycles of 60 + 1 seconds, which end at 61 and 122.
    const Timeline t = Watch(w, b, 125);
    EXPECT_NEAR(t.threeSeconds, 57, 0.1);
    EXPECT_NEAR(t.panelShown, 60, 0.1);
    EXPECT_NEAR(t.advert, 61, 0.1);
    EXPECT_NEAR(t.secondAdvert - t.advert, 61, 0.1);
}

TEST(TimeAdHandlerTest, TimeAdHandler_ShortIntervalsBreakAndCountFromTheFirstFrame) {
    TestWorld w;
    // One second is shorter than the three-second countdown, so both flags are already up after
    // the constructor's frame.
    Break b(w, 1);
    EXPECT_TRUE(b.handler->showAd);
    EXPECT_TRUE(b.handler->textBool);
}

TEST(TimeAdHandlerTest, TimeAdHandler_OfflineShowsNothingAndStartsTheNextCycleASecondLater) {
    TestWorld w;
    // Reachability is static and outlives this world, so it is switched back on after the watch.
    Device::SetReachable(false);
    Break b(w, 10);
    const Timeline t = Watch(w, b, 12);
    Device::SetReachable(true);
    EXPECT_LT(t.panelShown, 0);
    EXPECT_LT(t.threeSeconds, 0);
    EXPECT_EQ(b.label->text, "");
    // Broke at 9, reset at 10: two seconds into the next cycle.
    EXPECT_NEAR(b.handler->timeCounter, 8, 0.1);
}

TEST(TimeAdHandlerTest, TimeAdHandler_RemovingAdvertsFreezesTheCounterButLetsARunningBreakFinish) {
    TestWorld w;
    Break b(w, 10);
    w.GameSeconds(9.5);  // the break has started, the panel not yet shown
    ASSERT_TRUE(b.handler->showAd);
    w.store().SetInt("Ads", 1);
    const Timeline t = Watch(w, b, 30);
    // Watch measures from 9.5 s, so the advert at 11 s appears as 11 - 9.5 = 1.5.
    EXPECT_NEAR(t.advert, 1.5, 0.1);
    EXPECT_LT(t.secondAdvert, 0);
    // The finished break refills the counter to adTime, and it then stays there for the rest of
    // the 30 seconds.
    EXPECT_FLOAT_EQ(b.handler->timeCounter, 10);
}

TEST(TimeAdHandlerTest, TimeAdHandler_WithoutALabelTheBreakStillRuns) {
    TestWorld w;
    Break b(w, 10, false);
    const Timeline t = Watch(w, b, 12);
    EXPECT_NEAR(t.advert, 11, 0.1);
}

}  // namespace
}  // namespace sky::test
