#pragma once
#include <string>

#include "services/AdSdk.hpp"

namespace sky {

struct AdSettings;

// How this build's stand-in networks and consent service behave, handed to the
// ad manager by its builder and applied when the manager wakes.
struct AdStandIns {
    AdSdk::Tuning sdk;
    bool secondNetworkPresent = true;
    bool secondNetworkSupported = true;
    double secondNetworkFill = 1;
    bool consentRequired = false;

    void Apply() const;
};

// Everything data/ads.json says, in the shape the ad manager takes it
// (MobAdsNetwork::UseSettings), so that a builder hands it over in one line.
struct AdSetup {
    std::string bannerB1, bannerB2, customBanner, interstitial, rewarded, rewardedInterstitial, appOpen;
    bool dualBanner = false;
    bool rewardedInterstitialFallback = false;
    bool appOpenOnResume = false;
    std::string gameId;
    bool testMode = false;
    std::string interstitialPlacement, rewardedPlacement;
    AdStandIns standIns;

    static AdSetup From(const AdSettings& settings);
};

}  // namespace sky
