#include "game/ads/MobAdsNetwork.hpp"

#include <gtest/gtest.h>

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
    w.Seconds(1.9);
    EXPECT_FALSE(w.world.log().Contains("Showing app open ad."));
    w.Seconds(0.2);
    EXPECT_TRUE(w.world.log().Contains("Showing app open ad.")) << "the app-open attempt comes at 2 s";
    AdSdk::CloseShowing();
    w.Seconds(10);
    ASSERT_EQ(w.menuLoadedAt.size(), 1u);
    EXPECT_NEAR(w.menuLoadedAt[0], 5.0, 0.05);
    EXPECT_TRUE(w.ads->initialized);
    EXPECT_EQ(MobAdsNetwork::instance, w.ads) << "the manager outlives the start-up scene";
}

TEST(MobAdsStartUp, AReturningUserInitialisesTwiceButLoadsTheMenuOnce) {
    AdsWorld w([](MobAdsNetwork&) { SettingsStore::Active().SetInt(ConsentSdk::kStatusKey, ConsentSdk::Obtained); });
    w.Seconds(12);
    ASSERT_EQ(w.menuLoadedAt.size(), 1u);
    EXPECT_NEAR(w.menuLoadedAt[0], 5.0, 0.05);
    EXPECT_TRUE(w.ads->initialized);
}

TEST(MobAdsStartUp, TheConsentFormHoldsTheStartUpUntilAnswered) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        AdsWorld w([](MobAdsNetwork& m) { m.standIns.consentRequired = true; });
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
    w.ads->ShowRewardedAd([] { FAIL() << "no reward without adverts"; }, [&] { failed = true; }, "X");
    EXPECT_TRUE(failed);
}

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
    w.Seconds(10);
    EXPECT_EQ(w.menuLoadedAt.size(), 1u);
}

TEST(MobAdsStartUp, ALaterCopyDestroysItselfAndTheFirstKeepsItsAdverts) {
    AdsWorld w;
    w.UntilLoaded();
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
        m.standIns.sdk.fill[static_cast<int>(AdFormat::Rewarded)] = 0;
        m.standIns.secondNetworkPresent = false;
    });
    w.UntilLoaded();
    const int loadsBefore = AdSdk::LoadCount(AdFormat::Rewarded);
    int fails = 0;
    w.ads->ShowRewardedAd([] { FAIL() << "nothing to watch"; }, [&] { ++fails; }, "DoubleReward_GamePlay");
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(AdSdk::LoadCount(AdFormat::Rewarded), loadsBefore + 1) << "a new load starts";
}

TEST(MobAdsFullScreen, ARewardedAdvertPaysOnceWatchedAndNothingWhenLeftEarlyButAlwaysReportsAndReloads) {
    for (bool leaveEarly : {false, true}) {
        SCOPED_TRACE(leaveEarly ? "left early" : "watched");
        AdsWorld w;
        w.Seconds(6);  // past the start-up and its app-open advert
        AdSdk::CloseShowing();
        w.UntilLoaded();
        ASSERT_TRUE(w.ads->isRewardedAdLoaded);
        int paid = 0, failed = 0;
        const int loadsBefore = AdSdk::LoadCount(AdFormat::Rewarded);
        w.ads->ShowRewardedAd([&] { ++paid; }, [&] { ++failed; }, "RewardedCoins_PlaneSelection");
        w.world.Frame();
        ASSERT_NE(AdSdk::Showing(), nullptr);
        if (leaveEarly) AdSdk::CloseShowing();
        w.Seconds(w.ads->standIns.sdk.adSeconds + 0.2);
        EXPECT_EQ(paid, leaveEarly ? 0 : 1);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(AdSdk::LoadCount(AdFormat::Rewarded), loadsBefore + 1);
        EXPECT_EQ(w.AdEvents().back(), (std::vector<std::string>{"reward", "RewardedCoins_PlaneSelection", "Rewarded",
                                                                  "Admob"}));
        EXPECT_TRUE(w.ads->isAdClosed);
    }
}

TEST(MobAdsFullScreen, WithoutARewardedAdvertTheRewardedInterstitialServesAndIsReportedAsSuch) {
    AdsWorld w([](MobAdsNetwork& m) {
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
    EXPECT_EQ(w.AdEvents().back(),
              (std::vector<std::string>{"reward", "Rewarded_LevelUnlock_4", "RewardedInterstitial", "Admob"}));
}

TEST(MobAdsFullScreen, ASkippedSecondNetworkAdvertStillPays) {
    AdsWorld w([](MobAdsNetwork& m) {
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
    w.switches->InterstitialHandler = "false";
    w.ads->ShowInterstitial("LevelFailed");
    w.world.Frame();
    EXPECT_EQ(AdSdk::Showing(), nullptr);
    EXPECT_EQ(w.ads->interstitialAdLocation, "LevelFailed");
    w.switches->InterstitialHandler = "true";
    w.ads->interstitial1->Show();  // an editor-bound show: no location of its own
    w.Seconds(w.ads->standIns.sdk.adSeconds + 0.2);
    EXPECT_EQ(w.AdEvents().back(), (std::vector<std::string>{"interstitial", "LevelFailed", "0", "Admob"}));
}

// ---- banners ----

TEST(MobAdsBanners, ABannerHiddenBeforeItLoadsStaysHidden) {
    AdsWorld w;
    w.Seconds(w.ads->standIns.sdk.initSeconds + 0.05);
    ASSERT_TRUE(w.ads->customBannerView);
    w.ads->HideCustomBanner();
    w.UntilLoaded();
    EXPECT_TRUE(w.ads->customBannerView->loaded());
    EXPECT_FALSE(w.ads->customBannerView->onScreen());
    EXPECT_TRUE(w.ads->bannerViewB1->onScreen());
    EXPECT_EQ(w.ads->customBannerView->size(), BannerSize::MediumRectangle);
    EXPECT_EQ(w.ads->bannerViewB2, nullptr) << "banner 2 only when dual banners are used";
}

TEST(MobAdsBanners, ASwitchedOffBannerKeepsItsWishAndRequestsNothing) {
    AdsWorld w([](MobAdsNetwork& m) { m.statusBannerB1 = BannerStatus::Hide; });
    w.switches->BannerHandler = "False";
    w.ads->ShowBanner();
    EXPECT_EQ(w.ads->statusBannerB1, BannerStatus::Hide);
    EXPECT_EQ(w.ads->bannerViewB1, nullptr);
    w.switches->BannerHandler = "true";
    w.ads->ShowBanner();  // before any request: one is made and shown when loaded
    EXPECT_TRUE(w.ads->bannerViewB1);
    w.UntilLoaded();
    ASSERT_TRUE(w.ads->bannerViewB1);
    EXPECT_TRUE(w.ads->bannerViewB1->onScreen());
}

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

TEST(MobAds, RateUsOpensTheStorePage) {
    AdsWorld w;
    w.ads->RateUs();
    EXPECT_TRUE(w.world.log().Contains("Open URL market://details?id="));
}


// What data/ads.json says reaches the manager and the stand-ins in one line.
TEST(MobAds, TheShippedSettingsReachTheManagerAndTheNetworks) {
    auto loaded = AdSettingsLoader::Parse(R"({"units": {"interstitial": "unit-i"},
        "flags": {"rewardedInterstitialFallback": true},
        "secondNetwork": {"gameId": "77", "testMode": false, "rewardedPlacement": "R"},
        "standIn": {"fill": {"rewarded": 0}, "adSeconds": 2}})",
                                          "ads.json");
    ASSERT_TRUE(loaded) << loaded.error;
    AdsWorld w([&](MobAdsNetwork& m) { m.UseSettings(AdSetup::From(*loaded.settings)); });
    w.Seconds(6);
    EXPECT_EQ(w.ads->Admob_Interstitial1, "unit-i");
    EXPECT_TRUE(w.ads->RewardedInterstitialUsed);
    EXPECT_EQ(SecondAdNetwork::gameId(), "77");
    EXPECT_FALSE(SecondAdNetwork::testMode());
    EXPECT_DOUBLE_EQ(AdSdk::tuning().adSeconds, 2);
    EXPECT_FALSE(w.ads->isRewardedAdLoaded) << "nothing fills a rewarded load";
    ASSERT_TRUE(w.ads->interstitial1);
    EXPECT_EQ(w.ads->interstitial1->unitId(), "unit-i");
    EXPECT_TRUE(AdSettingsLoader::Load(DataDir::SourceTree())) << "and the shipped file loads";
}

}  // namespace
}  // namespace sky::test
