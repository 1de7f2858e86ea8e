/*
 * Turns the flat ad settings into the grouped setup the ad manager takes, and later pushes the
 * simulated network and consent behaviour into the services. From only copies values and touches
 * no service; none of the standIns values take effect until Apply runs on them.
 */
#include "services/AdStandIns.hpp"

#include "content/ads/AdSettings.hpp"
#include "services/ConsentSdk.hpp"
#include "services/SecondAdNetwork.hpp"

namespace sky {

void AdStandIns::Apply() const {
    AdSdk::Configure(sdk);
    SecondAdNetwork::SetPresent(secondNetworkPresent);
    SecondAdNetwork::SetSupported(secondNetworkSupported);
    SecondAdNetwork::SetFill(secondNetworkFill);
    // SetRegion writes into the current ad state and does nothing when there is none, so Apply has
    // to run while that state exists.
    ConsentSdk::SetRegion(consentRequired ? ConsentSdk::Region::Required : ConsentSdk::Region::NotRequired);
}

AdSetup AdSetup::From(const AdSettings& s) {
    AdSetup setup;
    setup.bannerB1 = s.bannerB1;
    setup.bannerB2 = s.bannerB2;
    setup.customBanner = s.customBanner;
    setup.interstitial = s.interstitial;
    setup.rewarded = s.rewarded;
    setup.rewardedInterstitial = s.rewardedInterstitial;
    setup.appOpen = s.appOpen;
    setup.dualBanner = s.dualBanner;
    setup.rewardedInterstitialFallback = s.rewardedInterstitialFallback;
    setup.appOpenOnResume = s.appOpenOnResume;
    setup.gameId = s.gameId;
    setup.testMode = s.testMode;
    setup.interstitialPlacement = s.interstitialPlacement;
    setup.rewardedPlacement = s.rewardedPlacement;
    AdStandIns& out = setup.standIns;
    // The array is indexed by the enum's numeric value, so naming the format here keeps each rate
    // with its format even if AdFormat is reordered.
    out.sdk.fill[static_cast<int>(AdFormat::Banner)] = s.fillBanner;
    out.sdk.fill[static_cast<int>(AdFormat::Interstitial)] = s.fillInterstitial;
    out.sdk.fill[static_cast<int>(AdFormat::Rewarded)] = s.fillRewarded;
    out.sdk.fill[static_cast<int>(AdFormat::RewardedInterstitial)] = s.fillRewardedInterstitial;
    out.sdk.fill[static_cast<int>(AdFormat::AppOpen)] = s.fillAppOpen;
    out.sdk.loadSeconds = s.loadSeconds;
    out.sdk.adSeconds = s.adSeconds;
    out.sdk.initSeconds = s.initSeconds;
    out.secondNetworkPresent = s.secondNetworkPresent;
    out.secondNetworkSupported = s.secondNetworkSupported;
    out.secondNetworkFill = s.fillSecondNetwork;
    // The match is exact and case-sensitive: "required" gives true, while "Required" or an empty
    // string gives false and Apply then sets NotRequired.
    out.consentRequired = s.consent == "required";
    return setup;
}

}  // namespace sky
