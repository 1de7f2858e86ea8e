/*
 * Runs the ad manager from the start-up scene to the main menu and beyond, and checks consent,
 * loading, showing, rewards, reports and returns to the foreground. The set-up callback runs while
 * the start-up scene is built, so what it sets is in place before the manager's first frame. Tests
 * then advance real time and read the simulated networks, the log, the menu's load times and the
 * delivered ad events. Many first run 6 s and close the start-up app-open advert, so that it
 * cannot be mistaken for the one under test.
 */
#include "game/ads/MobAdsNetwork.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "content/DataDir.hpp"
#include "content/ads/AdSettingsLoader.hpp"
#include "services/ConsentSdk.hpp"
#include "tests/game/ads/AdsTestWorld.hpp"

namespace sky::test {
namespace {

using Ev = std::vector<std::vector<std::string>>;

// ---- start-up ----

TEST(MobAdsStartUp, ConsentNotRequiredLoadsTheMenuOnceFiveSecondsAfterTheFirstInitialisation) {
    AdsWorld w;
    // The two waits bracket the 2 s mark: nothing at 1.9 s, the attempt made by 2.1 s.
    w.Seconds(1.9);
    EXPECT_FALSE(w.world.log().Contains("Showing app open ad."));
    w.Seconds(0.2);
    EXPECT_TRUE(w.world.log().Contains("Showing app open ad.")) << "the app-open attempt comes at 2 s";
    AdSdk::CloseShowing();
    // Well past the 5 s mark, so a second menu load would show up in the count.
    w.Seconds(10);
    ASSERT_EQ(w.menuLoadedAt.size(), 1u);
    EXPECT_NEAR(w.menuLoadedAt[0], 5.0, 0.05);
    EXPECT_TRUE(w.ads->initialized);
    EXPECT_EQ(MobAdsNetwork::instance, w.ads) << "the manager outlives the start-up scene";
}

// A stored decision starts the adverts at once and again from the consent
// callback; the second call must not start another way to the menu, and an
// update error does not take the earlier decision away.
TEST(MobAdsStartUp, AReturningUserInitialisesTwiceButLoadsTheMenuOnce) {
    for (bool updateFails : {false, true}) {
        SCOPED_TRACE(updateFails ? "the consent update fails" : "the consent update succeeds");
        AdsWorld w([&](MobAdsNetwork&) {
            // The decision has to be stored before the manager starts, as it would be from an
            // earlier run.
            SettingsStore::Active().SetInt(ConsentSdk::kStatusKey, ConsentSdk::Obtained);
            if (updateFails) ConsentSdk::SetUpdateError("no network for the form");
        });
        w.Seconds(12);
        ASSERT_EQ(w.menuLoadedAt.size(), 1u);
        EXPECT_NEAR(w.menuLoadedAt[0], 5.0, 0.05) << "not the 3 s of a start without adverts";
        EXPECT_TRUE(w.ads->initialized);
        EXPECT_TRUE(w.ads->interstitial1);
        EXPECT_EQ(w.world.log().Contains("Failed to gather consent with error: no network for the form"), updateFails);
        // The -1 is this call's default for a missing key: a failed update writes 0, a successful
        // one writes nothing.
        EXPECT_EQ(SettingsStore::Active().GetInt("Consent", -1), updateFails ? 0 : -1);
    }
}

TEST(MobAdsStartUp, TheConsentFormHoldsTheStartUpUntilAnswered) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        AdsWorld w([](MobAdsNetwork& m) { m.standIns.consentRequired = true; });
        // Ten seconds exceed both the 3 s and the 5 s route, so a menu still not loaded is held
        // back by the form.
        w.Seconds(10);
        EXPECT_TRUE(ConsentSdk::formShowing());
        EXPECT_TRUE(w.menuLoadedAt.empty());
        ConsentSdk::Answer(accept);
        w.Seconds(10);
        ASSERT_EQ(w.menuLoadedAt.size(), 1u);
        // Accepted: 5 s after the answer, adverts on; declined: 3 s, none.
        EXPECT_NEAR(w.menuLoadedAt[0], accept ? 15.0 : 13.0, 0.05);
        EXPECT_EQ(w.ads->initialized, accept);
    }
}

TEST(MobAdsStartUp, AConsentErrorWithoutAnEarlierDecisionGoesOnWithoutAdverts) {
    AdsWorld w([](MobAdsNetwork&) { ConsentSdk::SetUpdateError("no form here"); });
    w.Seconds(6);
    ASSERT_EQ(w.menuLoadedAt.size(), 1u);
    EXPECT_NEAR(w.menuLoadedAt[0], 3.0, 0.05);
    EXPECT_TRUE(w.world.log().Contains("Failed to gather consent with error: no form here"));
    EXPECT_EQ(SettingsStore::Active().GetInt("Consent", -1), 0);
    EXPECT_FALSE(w.ads->initialized);
    bool failed = false;
    // The manager is still asked for adverts after such a start. It must run the failure callback
    // within the call, since no frame follows before the check.
    w.ads->ShowRewardedAd([] { FAIL() << "no reward without adverts"; }, [&] { failed = true; }, "X");
    EXPECT_TRUE(failed);
}

// Attempts fall at about 0, 5 and 10 s. The network returns at 5.1 s, just after the second one
// failed, so at 9.6 s nothing has started and at 11.6 s it has.
TEST(MobAdsStartUp, OfflineTheMenuStillLoadsAndInitialisationIsRetriedEveryFiveSeconds) {
    AdsWorld w([](MobAdsNetwork&) {
        SettingsStore::Active().SetInt(ConsentSdk::kStatusKey, ConsentSdk::Obtained);
        Device::SetReachable(false);
    });
    w.Seconds(5.1);
    ASSERT_EQ(w.menuLoadedAt.size(), 1u);
    EXPECT_NEAR(w.menuLoadedAt[0], 5.0, 0.05);
    EXPECT_FALSE(AdSdk::IsInitialized());
    EXPECT_TRUE(w.ads->initializedCalled) << "a retry waits";
    Device::SetReachable(true);
    w.Seconds(4.5);
    EXPECT_FALSE(AdSdk::IsInitialized()) << "the retry comes 5 s after the last one";
    w.Seconds(2);
    EXPECT_TRUE(w.ads->initialized);
    // The late initialisation must not start its own countdown to the menu, which was loaded at 5
    // s.
    w.Seconds(10);
    EXPECT_EQ(w.menuLoadedAt.size(), 1u);
}

TEST(MobAdsStartUp, ALaterCopyDestroysItselfAndTheFirstKeepsItsAdverts) {
    AdsWorld w;
    w.UntilLoaded();
    // Holding the loaded advert lets the last check compare objects: a copy that started its own
    // loads into the manager would have replaced it.
    auto held = w.ads->interstitial1;
    ASSERT_TRUE(held);
    Entity* copy = w.world.Create("Copy");
    copy->AddComponent<MobAdsNetwork>();
    w.world.Frame();
    EXPECT_EQ(MobAdsNetwork::instance, w.ads);
    EXPECT_EQ(w.ads->interstitial1, held);
}

// ---- full-screen adverts ----

TEST(MobAdsFullScreen, ARewardedRequestWithNothingToShowFailsBeforeItReturns) {
    AdsWorld w([](MobAdsNetwork& m) {
        // No fill leaves the first network empty, and the missing second network removes the
        // fallback, so no source is left to try.
        m.standIns.sdk.fill[static_cast<int>(AdFormat::Rewarded)] = 0;
        m.standIns.secondNetworkPresent = false;
    });
    w.UntilLoaded();
    const int loadsBefore = AdSdk::LoadCount(AdFormat::Rewarded);
    int fails = 0;
    w.ads->ShowRewardedAd([] { FAIL() << "nothing to watch"; }, [&] { ++fails; }, "DoubleReward_GamePlay");
    // No frame has run since the request: the failure arrives before ShowRewardedAd returns, so a
    // caller may rely on it at once.
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(AdSdk::LoadCount(AdFormat::Rewarded), loadsBefore + 1) << "a new load starts";
}

TEST(MobAdsFullScreen, ARewardedAdvertPaysOnceWatchedAndNothingWhenLeftEarlyButAlwaysReportsAndReloads) {
    for (bool leaveEarly : {false, true}) {
        SCOPED_TRACE(leaveEarly ? "left early" : "watched");
        AdsWorld w;
        // The app-open advert comes at 2 s and the menu at 5 s, so both are over by now.
        w.Seconds(6);  // past the start-up and its app-open advert
        AdSdk::CloseShowing();
        w.UntilLoaded();
        ASSERT_TRUE(w.ads->isRewardedAdLoaded);
        int paid = 0, failed = 0;
        // The count is taken before the show, so that the difference is the reload this one advert
        // causes.
        const int loadsBefore = AdSdk::LoadCount(AdFormat::Rewarded);
        w.ads->ShowRewardedAd([&] { ++paid; }, [&] { ++failed; }, "RewardedCoins_PlaneSelection");
        w.world.Frame();
        ASSERT_NE(AdSdk::Showing(), nullptr);
        if (leaveEarly) AdSdk::CloseShowing();
        // Waiting the full length in both cases gives a wrongly paid reward time to arrive after
        // an early close.
        w.Seconds(w.ads->standIns.sdk.adSeconds + 0.2);
        EXPECT_EQ(paid, leaveEarly ? 0 : 1);
        // Leaving early is not a failure: neither callback runs, yet the event is still reported.
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(AdSdk::LoadCount(AdFormat::Rewarded), loadsBefore + 1);
        EXPECT_EQ(w.AdEvents().back(), (std::vector<std::string>{"reward", "RewardedCoins_PlaneSelection", "Rewarded",
                                                                  "Admob"}));
        EXPECT_TRUE(w.ads->isAdClosed);
    }
}

TEST(MobAdsFullScreen, WithoutARewardedAdvertTheRewardedInterstitialServesAndIsReportedAsSuch) {
    AdsWorld w([](MobAdsNetwork& m) {
        // Both settings are needed: the flag allows the fallback, and the empty rewarded format
        // makes the manager reach for it.
        m.RewardedInterstitialUsed = true;
        m.standIns.sdk.fill[static_cast<int>(AdFormat::Rewarded)] = 0;
    });
    w.Seconds(6);
    AdSdk::CloseShowing();
    w.UntilLoaded();
    int paid = 0;
    w.ads->ShowRewardedAd([&] { ++paid; }, [] { FAIL(); }, "Rewarded_LevelUnlock_4");
    w.world.Frame();
    ASSERT_NE(AdSdk::Showing(), nullptr);
    EXPECT_EQ(AdSdk::Showing()->format(), AdFormat::RewardedInterstitial);
    w.Seconds(w.ads->standIns.sdk.adSeconds + 0.2);
    EXPECT_EQ(paid, 1);
    // The third field names the format that was really shown, not the one asked for.
    EXPECT_EQ(w.AdEvents().back(),
              (std::vector<std::string>{"reward", "Rewarded_LevelUnlock_4", "RewardedInterstitial", "Admob"}));
}

TEST(MobAdsFullScreen, ASkippedSecondNetworkAdvertStillPays) {
    AdsWorld w([](MobAdsNetwork& m) {
        // With an id set for the second network and no rewarded fill on the first, the request
        // passes to the second.
        m.PeloraIdAndroid = "42";
        m.standIns.sdk.fill[static_cast<int>(AdFormat::Rewarded)] = 0;
    });
    w.Seconds(6);
    AdSdk::CloseShowing();
    w.UntilLoaded();
    AdSdk::SetHoldOpen(true);
    int paid = 0;
    w.ads->ShowRewardedAd([&] { ++paid; }, [] { FAIL(); }, "DoubleReward_GamePlay");
    w.world.Frame();
    EXPECT_EQ(SecondAdNetwork::Showing(), "Rewarded_Android");
    EXPECT_TRUE(w.ads->isAdRunning);
    // Skipping here pays in full, whereas an advert of the first network closed early pays
    // nothing. The running flag is cleared and the closed flag set, as the app-open logic reads
    // both.
    SecondAdNetwork::Finish(SecondAdNetwork::Completion::Skipped);
    w.world.Frame();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(w.ads->isAdRunning);
    EXPECT_TRUE(w.ads->isAdClosed);
    EXPECT_EQ(w.AdEvents().back(), (std::vector<std::string>{"reward", "DoubleReward_GamePlay", "0", "Pelora"}));
}

TEST(MobAdsFullScreen, AnInterstitialSwitchedOffKeepsTheLocationForTheNextOne) {
    AdsWorld w;
    w.Seconds(6);
    AdSdk::CloseShowing();
    w.UntilLoaded();
    // The switch holds text, so it is turned off with a string and not a bool.
    w.switches->InterstitialHandler = "false";
    w.ads->ShowInterstitial("LevelFailed");
    w.world.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
    // The location is stored before the switch is checked, so a refused request still leaves it
    // behind.
    EXPECT_EQ(w.ads->interstitialAdLocation, "LevelFailed");
    w.switches->InterstitialHandler = "true";
    // Showing the advert directly passes no location, so the event takes "LevelFailed" from the
    // refused request.
    w.ads->interstitial1->Show();  // an editor-bound show: no location of its own
    w.Seconds(w.ads->standIns.sdk.adSeconds + 0.2);
    EXPECT_EQ(w.AdEvents().back(), (std::vector<std::string>{"interstitial", "LevelFailed", "0", "Admob"}));
}

// ---- banners ----

TEST(MobAdsBanners, ABannerHiddenBeforeItLoadsStaysHidden) {
    AdsWorld w;
    // Just after initialisation the banner has been requested but has not loaded yet, which is the
    // moment when a hide can only be remembered.
    w.Seconds(w.ads->standIns.sdk.initSeconds + 0.05);
    ASSERT_TRUE(w.ads->customBannerView);
    w.ads->HideCustomBanner();
    w.UntilLoaded();
    EXPECT_TRUE(w.ads->customBannerView->loaded());
    EXPECT_FALSE(w.ads->customBannerView->onScreen());
    // The first banner was not hidden and is on screen, so the custom banner is off screen because
    // of the hide and not for lack of a load.
    EXPECT_TRUE(w.ads->bannerViewB1->onScreen());
    EXPECT_EQ(w.ads->customBannerView->size(), BannerSize::MediumRectangle);
    EXPECT_EQ(w.ads->bannerViewB2, nullptr) << "banner 2 only when dual banners are used";
}

// Hiding must not create a view, while showing creates one at once and puts it on screen when its
// load ends.
TEST(MobAdsBanners, WithoutDualBannersTheFirstShowOfBanner2RequestsIt) {
    AdsWorld w;
    w.UntilLoaded();
    ASSERT_EQ(w.ads->bannerViewB2, nullptr);
    w.ads->HideBannerB2();  // nothing to hide yet, only the wish
    EXPECT_EQ(w.ads->bannerViewB2, nullptr);
    w.ads->ShowBannerB2();
    ASSERT_TRUE(w.ads->bannerViewB2);
    EXPECT_EQ(w.ads->statusBannerB2, BannerStatus::Show);
    w.Seconds(w.ads->standIns.sdk.loadSeconds + 0.1);
    EXPECT_TRUE(w.ads->bannerViewB2->onScreen());
}

TEST(MobAdsBanners, ASwitchedOffBannerKeepsItsWishAndRequestsNothing) {
    // The wish starts as Hide so that a refused show can be told apart: had ShowBanner stored its
    // wish before checking the switch, the status would read Show.
    AdsWorld w([](MobAdsNetwork& m) { m.statusBannerB1 = BannerStatus::Hide; });
    w.switches->BannerHandler = "False";
    w.ads->ShowBanner();
    EXPECT_EQ(w.ads->statusBannerB1, BannerStatus::Hide);
    EXPECT_EQ(w.ads->bannerViewB1, nullptr);
    w.switches->BannerHandler = "true";
    // No time has passed since the scene was built, so this request comes before the network is
    // ready and has to survive the initialisation.
    w.ads->ShowBanner();  // before any request: one is made and shown when loaded
    EXPECT_TRUE(w.ads->bannerViewB1);
    w.UntilLoaded();
    ASSERT_TRUE(w.ads->bannerViewB1);
    EXPECT_TRUE(w.ads->bannerViewB1->onScreen());
}

// A missing switches component counts as off, unlike a present one still waiting for its values,
// which counts as on. The menu must load either way.
TEST(MobAdsBanners, WithoutTheSwitchesNothingGatedShows) {
    AdsWorld w({}, /*withSwitches=*/false);
    w.Seconds(8);
    EXPECT_EQ(w.menuLoadedAt.size(), 1u);
    for (auto& view : AdSdk::Banners()) EXPECT_FALSE(view->onScreen()) << "a loaded banner shows only when allowed";
    w.ads->ShowInterstitial("LevelCompleted");
    w.world.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
}

// ---- app open ----

TEST(MobAdsAppOpen, AReturnAfterAFullScreenAdvertShowsNoAppOpenAdvertOnce) {
    AdsWorld w([](MobAdsNetwork& m) { m.AppOpenRequiredOnPauseApp = true; });
    w.Seconds(6);
    AdSdk::CloseShowing();
    w.UntilLoaded();
    w.ads->ShowInterstitial("LevelCompleted");
    // The interstitial runs to its end and closes by itself, which sets the flag.
    w.Seconds(w.ads->standIns.sdk.adSeconds + 0.2);
    ASSERT_TRUE(w.ads->isAdClosed);
    w.world.engine().SendApplicationPause(true);
    w.world.engine().SendApplicationPause(false);
    w.world.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
    EXPECT_FALSE(w.ads->isAdClosed);
    w.world.engine().SendApplicationPause(true);
    w.world.engine().SendApplicationPause(false);
    w.world.Frame();
    ASSERT_NE(AdSdk::Showing(), nullptr);
    EXPECT_EQ(AdSdk::Showing()->format(), AdFormat::AppOpen);
    EXPECT_TRUE(w.ads->isAppOpenRunning);
}

// The resume flag is left unset, so the single logged attempt is the one from the start-up.
TEST(MobAdsAppOpen, WithoutTheResumeFlagOnlyTheStartUpAttemptHappens) {
    AdsWorld w;
    w.Seconds(6);
    EXPECT_EQ(w.world.log().Count("Showing app open ad."), 1);
    AdSdk::CloseShowing();
    w.UntilLoaded();
    w.world.engine().SendApplicationPause(false);
    w.world.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
}

TEST(MobAdsAppOpen, APlayerWhoRemovedAdvertsStillGetsTheAppOpenAdvert) {
    AdsWorld w([](MobAdsNetwork& m) {
        // Set before the start, so that the attempt at 2 s already sees a player without adverts.
        SettingsStore::Active().SetInt("Ads", 1);
        m.AppOpenRequiredOnPauseApp = true;
    });
    // Just past the 2 s attempt and before the advert has been closed.
    w.Seconds(2.1);
    ASSERT_NE(AdSdk::Showing(), nullptr) << "the start-up attempt";
    EXPECT_EQ(AdSdk::Showing()->format(), AdFormat::AppOpen);
    AdSdk::CloseShowing();
    w.UntilLoaded();
    // Were the flag set here, the return below would be swallowed and the last checks would fail.
    ASSERT_FALSE(w.ads->isAdClosed) << "an app-open close swallows no return";
    w.world.engine().SendApplicationPause(true);
    w.world.engine().SendApplicationPause(false);
    w.world.Frame();
    ASSERT_NE(AdSdk::Showing(), nullptr) << "and the return to the foreground";
    EXPECT_EQ(AdSdk::Showing()->format(), AdFormat::AppOpen);
}

// The second network's advert is not seen by AdSdk::Showing(), so only isAdRunning can hold the
// app-open advert back during it.
TEST(MobAdsAppOpen, NoAppOpenAdvertWhileASecondNetworkAdvertRuns) {
    AdsWorld w([](MobAdsNetwork& m) {
        m.AppOpenRequiredOnPauseApp = true;
        m.PeloraIdAndroid = "42";
        // Without interstitial fill on the first network, the request below goes to the second.
        m.standIns.sdk.fill[static_cast<int>(AdFormat::Interstitial)] = 0;
    });
    w.Seconds(6);
    AdSdk::CloseShowing();  // the start-up app-open advert
    w.UntilLoaded();
    // The start-up attempt has already been logged, so the later check compares with this count
    // and not with zero.
    const int appOpenShows = w.world.log().Count("Showing app open ad.");
    w.ads->ShowInterstitial("LevelCompleted");
    w.world.Frame();
    ASSERT_EQ(SecondAdNetwork::Showing(), "Interstitial_Android");
    ASSERT_TRUE(w.ads->isAdRunning);
    w.world.engine().SendApplicationPause(true);
    w.world.engine().SendApplicationPause(false);
    w.world.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
    EXPECT_EQ(w.world.log().Count("Showing app open ad."), appOpenShows);
    EXPECT_EQ(w.world.log().Count("App open ad is not ready yet."), 0) << "the show is not even tried";
    // The advert's own close is the next return; the one after it shows.
    SecondAdNetwork::Finish(SecondAdNetwork::Completion::Completed);
    w.world.Frame();
    EXPECT_TRUE(w.ads->isAdClosed);
    // The finished advert set isAdClosed, so this return uses it up and the next one shows. Only
    // the resume half is sent, because that is what triggers the attempt.
    w.world.engine().SendApplicationPause(false);
    w.world.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
    w.world.engine().SendApplicationPause(false);
    w.world.Frame();
    ASSERT_NE(AdSdk::Showing(), nullptr);
    EXPECT_EQ(AdSdk::Showing()->format(), AdFormat::AppOpen);
    EXPECT_EQ(w.AdEvents().back(), (std::vector<std::string>{"interstitial", "LevelCompleted", "0", "Pelora"}));
}

// ---- remote switches ----

// The values come 2 s into the run: until then every kind may show; then an
// interstitial switched off shows nothing while rewarded adverts, which have
// no switch, still do.
TEST(MobAdsSwitches, EverythingShowsUntilTheValuesArriveThenOnlyWhatTheyAllow) {
    AdsWorld w([](MobAdsNetwork&) {
        std::ofstream(AnalyticsService::DataFolder() / AnalyticsService::kConfigFileName)
            << R"({"interstitialDisplay": "false"})";
    });
    // This wait must end before the values arrive at 2 s; the assertion below guards that if the
    // timings are changed.
    w.UntilLoaded();
    ASSERT_FALSE(w.switches->connectionBuild);
    w.ads->ShowInterstitial("LevelCompleted");
    w.world.Frame();
    ASSERT_NE(AdSdk::Showing(), nullptr);
    EXPECT_EQ(AdSdk::Showing()->format(), AdFormat::Interstitial);
    AdSdk::CloseShowing();
    // Carries the run past the 2 s mark, where the values arrive and the app-open attempt is made.
    w.Seconds(1.5);
    ASSERT_TRUE(w.switches->connectionBuild);
    EXPECT_EQ(w.switches->InterstitialHandler, "false");
    AdSdk::CloseShowing();  // the start-up app-open advert, allowed
    w.UntilLoaded();
    // An interstitial is ready, so the empty screen that follows is the switch's doing and not a
    // missing load.
    ASSERT_TRUE(w.ads->interstitial1 && w.ads->interstitial1->CanShow());
    w.ads->ShowInterstitial("LevelFailed");
    w.world.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
    EXPECT_EQ(w.ads->interstitialAdLocation, "LevelFailed");
    int paid = 0;
    w.ads->ShowRewardedAd([&] { ++paid; }, [] { FAIL() << "a rewarded advert is ready"; }, "DoubleReward_GamePlay");
    w.world.Frame();
    ASSERT_NE(AdSdk::Showing(), nullptr);
    EXPECT_EQ(AdSdk::Showing()->format(), AdFormat::Rewarded);
    w.Seconds(w.ads->standIns.sdk.adSeconds + 0.2);
    EXPECT_EQ(paid, 1);
}

// ---- the rest ----

TEST(MobAds, RateUsOpensTheStorePageOfThePackage) {
    for (const char* package : {"", "com.skyhop.game"}) {
        SCOPED_TRACE(package);
        AdsWorld w;
        w.ads->PackageName = package;
        w.ads->RateUs();
        ASSERT_FALSE(Device::openedUrls().empty());
        EXPECT_EQ(Device::openedUrls().back(), std::string("market://details?id=") + package);
    }
}

// A scene opened straight away (a script, the demo) asks for the manager on
// demand; it must not undo what the script set up for the networks.
TEST(MobAds, AManagerMadeOnDemandLeavesTheNetworksAsTheyWereSet) {
    TestWorld world;
    world.store();
    // Values unlike the defaults, set before a manager exists, so that any settings it applies to
    // the networks would show.
    AdSdk::SetFillAll(0);
    AdSdk::tuning().adSeconds = 9;
    SecondAdNetwork::SetPresent(false);
    ConsentSdk::SetRegion(ConsentSdk::Region::Required);
    // The first call creates the manager and the second must return the same one.
    MobAdsNetwork* made = MobAdsNetwork::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MobAdsNetwork::Instance(), made);
    // A few frames let the new manager go through its own start, where it could overwrite the
    // networks' settings.
    world.Frames(3);
    for (int f = 0; f < kAdFormats; ++f) EXPECT_EQ(AdSdk::tuning().fill[f], 0) << AdFormatName(AdFormat(f));
    EXPECT_DOUBLE_EQ(AdSdk::tuning().adSeconds, 9);
    EXPECT_FALSE(SecondAdNetwork::IsSupported());
    EXPECT_TRUE(ConsentSdk::IsFormAvailable()) << "the region still needs consent";
    EXPECT_FALSE(made->initialized) << "no consent controller, no adverts";
    EXPECT_TRUE(world.log().Contains("no consent controller"));
}

// What data/ads.json says reaches the manager and the stand-ins in one line.
TEST(MobAds, TheShippedSettingsReachTheManagerAndTheNetworks) {
    // Only some keys are given, with values chosen so that each one can be recognised where it
    // ends up.
    auto loaded = AdSettingsLoader::Parse(R"({"units": {"interstitial": "unit-i"},
        "flags": {"rewardedInterstitialFallback": true},
        "secondNetwork": {"gameId": "77", "testMode": false, "rewardedPlacement": "R"},
        "standIn": {"fill": {"rewarded": 0}, "adSeconds": 2}})",
                                          "ads.json");
    ASSERT_TRUE(loaded) << loaded.error;
    // Applied during set-up, because the unit ids have to be known before the first load is
    // requested.
    AdsWorld w([&](MobAdsNetwork& m) { m.UseSettings(AdSetup::From(*loaded.settings)); });
    w.Seconds(6);
    EXPECT_EQ(w.ads->Admob_Interstitial1, "unit-i");
    EXPECT_TRUE(w.ads->RewardedInterstitialUsed);
    EXPECT_EQ(SecondAdNetwork::gameId(), "77");
    EXPECT_FALSE(SecondAdNetwork::testMode());
    EXPECT_DOUBLE_EQ(AdSdk::tuning().adSeconds, 2);
    EXPECT_FALSE(w.ads->isRewardedAdLoaded) << "nothing fills a rewarded load";
    ASSERT_TRUE(w.ads->interstitial1);
    // The loaded advert carries the id, so the setting reached the request and not just the
    // manager's field.
    EXPECT_EQ(w.ads->interstitial1->unitId(), "unit-i");
    // The text above stands in for the settings in the checks; the real file is only required to
    // load, so its values may change freely.
    EXPECT_TRUE(AdSettingsLoader::Load(DataDir::SourceTree())) << "and the shipped file loads";
}

}  // namespace
}  // namespace sky::test
