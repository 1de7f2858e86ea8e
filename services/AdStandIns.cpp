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
    ConsentSdk::SetRegion(consentRequired ? ConsentSdk::Region::Required : ConsentSdk::Region::NotRequired);
}

AdStandIns AdStandIns::From(const AdSettings& s) {
    AdStandIns out;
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
    out.consentRequired = s.consent == "required";
    return out;
}

}  // namespace sky
