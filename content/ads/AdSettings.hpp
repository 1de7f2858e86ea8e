#pragma once
#include <string>

namespace sky {

// The advertising settings (data/ads.json): what the ad manager asks the
// networks for, and how the stand-in networks of this build behave, so that
// a test or a script can reach every path. The defaults here are the values a
// missing field takes.
struct AdSettings {
    // Unit ids at the main network, one per format (the banners share one).
    std::string bannerB1 = "test-banner";
    std::string bannerB2 = "test-banner";
    std::string customBanner = "test-banner";
    std::string interstitial = "test-interstitial";
    std::string rewarded = "test-rewarded";
    std::string rewardedInterstitial = "test-rewarded-interstitial";
    std::string appOpen = "test-app-open";

    bool dualBanner = false;
    bool rewardedInterstitialFallback = false;
    bool appOpenOnResume = false;

    // The second network.
    std::string gameId = "5500001";
    bool testMode = true;
    std::string interstitialPlacement = "Interstitial_Android";
    std::string rewardedPlacement = "Rewarded_Android";
    bool secondNetworkPresent = true;
    bool secondNetworkSupported = true;

    // The stand-ins: share of loads that find an advert (0..1) per format,
    // real seconds a load takes and an advert stays on screen.
    double fillBanner = 1, fillInterstitial = 1, fillRewarded = 1, fillRewardedInterstitial = 1, fillAppOpen = 1;
    double fillSecondNetwork = 1;
    double loadSeconds = 0.5;
    double adSeconds = 5;
    double initSeconds = 0.3;
    // Whether this install's region needs the consent form: "required" or "notRequired".
    std::string consent = "notRequired";
};

}  // namespace sky
