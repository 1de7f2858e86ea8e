#pragma once
#include <functional>
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

// The game's one advertising manager: gathers consent, starts the advertising
// SDKs, leads from the start-up scene to the main menu, keeps one advert of
// every format loaded and offers the rest of the game a small facade. Lives
// from the start-up scene to the end of the run; a later copy destroys itself.
class MobAdsNetwork : public Component {
public:
    static inline MobAdsNetwork* instance = nullptr;
    static inline const ClassState classState{"MobAdsNetwork", instance};
    // The registered manager; else one among the loaded entities; else a new
    // entity with a new manager (which has no consent controller and so never
    // starts adverts).
    static MobAdsNetwork* Instance();

    // The facade the game calls (main thread only).
    // Shows an interstitial if one is ready and the remote switch allows it.
    void ShowInterstitial(const std::string& adLocation);
    // `Success` when the reward is earned; `Fail` at once when no advert
    // source is available; an advert left early calls neither.
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail, const std::string& adLocation);
    void ShowBanner();
    void HideBanner();
    // The medium-rectangle banner.
    void ShowCustomBanner();
    void HideCustomBanner();
    // Opens the game's store page.
    void RateUs();

    std::string PackageName;  // editor-set: the store package id RateUs opens

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "MobAdsNetwork"; }
};

}  // namespace sky
