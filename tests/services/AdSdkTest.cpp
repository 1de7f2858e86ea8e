/*
 * Exercises the advert, second network and consent services, which keep their state in static
 * members and report through callbacks. A request normally answers on a later frame, so the tests
 * register their callbacks, make the call and then let the TestWorld run past the tuned delay.
 * Failures are arranged in advance through switches such as FailNextLoad or SetUpdateError.
 * Callbacks are often recorded in a list, so that their order and number are checked together.
 */
#include "services/AdSdk.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Device.hpp"
#include "services/ConsentSdk.hpp"
#include "services/SecondAdNetwork.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// Loads one advert of `format` and lets the load time pass.
std::shared_ptr<FullScreenAd> LoadOne(TestWorld& w, AdFormat format, std::optional<AdError>* error = nullptr) {
    // The callback writes to these locals by reference, so it has to run during the wait below,
    // before the function returns.
    std::shared_ptr<FullScreenAd> got;
    bool called = false;
    AdSdk::Load(format, "unit", [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
        called = true;
        got = std::move(ad);
        if (error) *error = e;
    });
    EXPECT_FALSE(called) << "a load answers on a later frame, never inside the call";
    // The extra 0.05 seconds carries the clock just past the tuned load time.
    w.RealSeconds(AdSdk::tuning().loadSeconds + 0.05);
    EXPECT_TRUE(called);
    return got;
}

TEST(AdSdk, FillRateIsSpreadEvenlyAndAFailedLoadSaysWhy) {
    TestWorld w;
    AdSdk::SetFill(AdFormat::Interstitial, 0.5);
    std::vector<bool> filled;
    // A fill rate of 0.5 is not a matter of chance: four loads give filled, empty, filled, empty,
    // so the expected list can be exact.
    for (int i = 0; i < 4; ++i) filled.push_back(LoadOne(w, AdFormat::Interstitial) != nullptr);
    EXPECT_EQ(filled, (std::vector<bool>{true, false, true, false}));

    // Full fill comes first, so the empty result below can come only from the forced failure.
    AdSdk::SetFill(AdFormat::Interstitial, 1);
    AdSdk::FailNextLoad(AdFormat::Interstitial);
    std::optional<AdError> error;
    EXPECT_EQ(LoadOne(w, AdFormat::Interstitial, &error), nullptr);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ToString(), "Code: 0, Message: the request failed");
    EXPECT_NE(LoadOne(w, AdFormat::Interstitial), nullptr) << "only the next load fails";
}

TEST(AdSdk, ARewardedAdvertPaysOnlyWhenItsCountdownEnds) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched to the end");
        TestWorld w;
        auto ad = LoadOne(w, AdFormat::Rewarded);
        ASSERT_TRUE(ad);
        std::vector<std::string> events;
        // The handlers are attached before Show, so that the opening is recorded as well.
        ad->events.opened = [&] { events.push_back("opened"); };
        ad->events.closed = [&] { events.push_back("closed"); };
        int rewards = 0;
        ad->Show([&] { ++rewards; });
        // The advert is used up by the call to Show itself, before a frame has passed.
        EXPECT_FALSE(ad->CanShow()) << "an advert shows once";
        w.Frame();
        EXPECT_EQ(AdSdk::Showing(), ad);
        if (closeEarly) {
            // One second must fall inside the countdown for this to count as closing early.
            w.RealSeconds(1);
            AdSdk::CloseShowing();
        }
        // The whole advert time passes in both rounds. After an early close this shows that no
        // reward and no second closed event arrive late.
        w.RealSeconds(AdSdk::tuning().adSeconds + 0.1);
        EXPECT_EQ(rewards, closeEarly ? 0 : 1);
        EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
        EXPECT_EQ(AdSdk::Showing(), nullptr);
    }
}

TEST(AdSdk, AHeldAdvertStaysUntilClosedAndAShowFailureOpensNothing) {
    TestWorld w;
    // Held open, the advert outlasts three times its normal length and goes away only when it is
    // closed.
    AdSdk::SetHoldOpen(true);
    auto ad = LoadOne(w, AdFormat::Interstitial);
    ad->Show();
    w.RealSeconds(AdSdk::tuning().adSeconds * 3);
    EXPECT_EQ(AdSdk::Showing(), ad);
    AdSdk::CloseShowing();
    w.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);

    auto next = LoadOne(w, AdFormat::Interstitial);
    std::string failure;
    next->events.failedToOpen = [&](const AdError& e) { failure = e.message; };
    // The failure is armed before Show and affects the next interstitial. Holding is still
    // switched on, so an advert that did open would still be showing below.
    AdSdk::FailNextShow(AdFormat::Interstitial);
    next->Show();
    w.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
    EXPECT_EQ(failure, "the advert could not open full screen");
}

TEST(AdSdk, ADestroyedAdvertTellsNothingMore) {
    TestWorld w;
    auto ad = LoadOne(w, AdFormat::AppOpen);
    bool closed = false;
    ad->events.closed = [&] { closed = true; };
    ad->Show();
    // Destroy follows Show with no frame between. The test still owns the pointer, so it is
    // Destroy and not the release of the advert that silences the closed event.
    ad->Destroy();
    w.RealSeconds(AdSdk::tuning().adSeconds + 0.1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(AdSdk::Showing(), nullptr);
}

TEST(AdSdk, ABannerIsOnScreenOnceLoadedAndShownAndKeepsItsAnchor) {
    TestWorld w;
    auto view = AdSdk::CreateBanner("unit", BannerSize::MediumRectangle, ScreenAnchor::Center);
    bool loaded = false;
    view->onLoaded = [&] { loaded = true; };
    view->Load();
    // Being on screen takes both a finished load and a Show: the banner is off after Load, still
    // off once loaded, and on as soon as Show is called.
    EXPECT_FALSE(view->onScreen());
    w.RealSeconds(AdSdk::tuning().loadSeconds + 0.05);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(view->onScreen()) << "a loaded banner waits for its show";
    view->Show();
    EXPECT_TRUE(view->onScreen());
    view->Hide();
    EXPECT_FALSE(view->onScreen());
    // A hidden banner stays in the list with its anchor; it leaves when it is destroyed.
    ASSERT_EQ(AdSdk::Banners().size(), 1u);
    EXPECT_EQ(AdSdk::Banners()[0]->anchor(), ScreenAnchor::Center);
    view->Destroy();
    EXPECT_TRUE(AdSdk::Banners().empty());
}

// One listener takes the initialisation, load and show callbacks, so a single list holds their
// order across all three. Error texts are left out and only the placement is kept.
struct Recorder : SecondAdNetwork::Listener {
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("init"); }
    void OnInitializationFailed(const std::string&) override { calls.push_back("init-failed"); }
    void OnAdLoaded(const std::string& p) override { calls.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, const std::string&) override { calls.push_back("load-failed " + p); }
    void OnShowFailure(const std::string& p, const std::string&) override { calls.push_back("show-failed " + p); }
    void OnShowStart(const std::string& p) override { calls.push_back("start " + p); }
    void OnShowComplete(const std::string& p, SecondAdNetwork::Completion c) override {
        // Any completion other than Skipped is written down as completed.
        calls.push_back("complete " + p + (c == SecondAdNetwork::Completion::Skipped ? " skipped" : " completed"));
    }
};

TEST(SecondAdNetwork, InitialisesLoadsAndShowsAPlacementThatCanBeSkipped) {
    TestWorld w;
    Recorder r;
    SecondAdNetwork::Initialize("42", true, &r);
    w.RealSeconds(AdSdk::tuning().initSeconds + 0.05);
    EXPECT_TRUE(SecondAdNetwork::IsInitialized());
    EXPECT_EQ(SecondAdNetwork::gameId(), "42");
    SecondAdNetwork::Load("R", &r);
    w.RealSeconds(AdSdk::tuning().loadSeconds + 0.05);
    SecondAdNetwork::Show("R", &r);
    w.Frame();
    EXPECT_EQ(SecondAdNetwork::Showing(), "R");
    SecondAdNetwork::Finish(SecondAdNetwork::Completion::Skipped);
    // A load is good for one show, so this second attempt ends in a show failure instead of a
    // start.
    SecondAdNetwork::Show("R", &r);  // not loaded again
    w.Frame();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"init", "loaded R", "start R", "complete R skipped", "show-failed R"}));
}

TEST(SecondAdNetwork, AbsentOrUnsupportedNeverInitialises) {
    for (bool present : {false, true}) {
        TestWorld w;
        Recorder r;
        SecondAdNetwork::SetPresent(present);
        // Support is off in both rounds while presence varies. Initialize then stays silent: not
        // even the failure callback runs, as the empty list shows.
        SecondAdNetwork::SetSupported(false);
        EXPECT_FALSE(SecondAdNetwork::IsSupported());
        SecondAdNetwork::Initialize("42", false, &r);
        w.RealSeconds(1);
        EXPECT_FALSE(SecondAdNetwork::IsInitialized());
        EXPECT_TRUE(r.calls.empty());
    }
}

TEST(ConsentSdk, TheAnswerIsKeptForTheNextRunAndErrorsComeBack) {
    TestWorld w;
    w.store();
    ConsentSdk::SetRegion(ConsentSdk::Region::Required);
    std::vector<std::string> done;
    // An empty optional means success and is recorded as ok; otherwise the error text itself is
    // kept.
    auto record = [&](std::optional<std::string> e) { done.push_back(e ? *e : "ok"); };
    ConsentSdk::Update({}, record);
    w.Frame();
    EXPECT_EQ(ConsentSdk::status(), ConsentSdk::Required);
    ConsentSdk::LoadAndShowFormIfRequired(record);
    w.Frame();
    EXPECT_TRUE(ConsentSdk::formShowing());
    // The single entry comes from Update. The callback given to the form runs only after Answer.
    EXPECT_EQ(done, (std::vector<std::string>{"ok"})) << "the form waits for its answer";
    ConsentSdk::Answer(true);
    w.Frame();
    EXPECT_EQ(ConsentSdk::status(), ConsentSdk::Obtained);
    // The decision is also written to the store, which is what lets it last into another run.
    EXPECT_EQ(w.store().GetInt(ConsentSdk::kStatusKey), ConsentSdk::Obtained);

    ConsentSdk::Update({}, record);  // a returning user keeps the decision
    w.Frame();
    EXPECT_EQ(ConsentSdk::status(), ConsentSdk::Obtained);

    ConsentSdk::SetUpdateError("update broke");
    ConsentSdk::Update({}, record);
    // The error is cleared before a frame has passed and is still reported, so Update takes it at
    // the time of the call.
    ConsentSdk::SetUpdateError(std::nullopt);
    ConsentSdk::SetFormError("form broke");
    ConsentSdk::LoadAndShowFormIfRequired(record);
    w.Frame();
    Device::SetReachable(false);
    ConsentSdk::SetFormError(std::nullopt);
    ConsentSdk::Update({}, record);
    w.Frame();
    // Reachability is static state and is switched back on for later tests.
    Device::SetReachable(true);
    // The three ok entries are the first update, the answered form and the repeated update. The
    // three errors follow in the order they were provoked.
    EXPECT_EQ(done, (std::vector<std::string>{"ok", "ok", "ok", "update broke", "form broke",
                                              "Error making request: the network is unreachable"}));
}

TEST(ConsentSdk, DecliningLeavesConsentRequired) {
    TestWorld w;
    ConsentSdk::SetRegion(ConsentSdk::Region::Required);
    ConsentSdk::Update({}, {});
    w.Frame();
    ConsentSdk::LoadAndShowFormIfRequired({});
    w.Frame();
    // Declining closes the form but has no status of its own: it stays Required, the value it had
    // before the question.
    ConsentSdk::Answer(false);
    w.Frame();
    EXPECT_FALSE(ConsentSdk::formShowing());
    EXPECT_EQ(ConsentSdk::status(), ConsentSdk::Required);
}

}  // namespace
}  // namespace sky::test
