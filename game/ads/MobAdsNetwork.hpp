#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "services/AdSdk.hpp"
#include "services/AdStandIns.hpp"
#include "services/SecondAdNetwork.hpp"

namespace sky {

class ConsentController;

enum class AdSizes : int { Banner = 0, SmartBanner = 1 };
enum class BannerStatus : int { Show = 0, Hide = 1 };
// Top, bottom, top-left, top-right, bottom-left, bottom-right, centre.
using BannerPosition = ScreenAnchor;

// The game's one advertising manager: gathers consent, starts the advertising
// SDKs, leads from the start-up scene to the main menu, keeps one advert of
// every format loaded and offers the rest of the game a small facade. Lives
// from the start-up scene to the end of the run; a later copy destroys itself.
class MobAdsNetwork : public Component, public SecondAdNetwork::Listener {
public:
    static inline MobAdsNetwork* instance = nullptr;
    // Whether LoadMainMenu has been started in this run (once per application).
    static inline bool mainMenuRequested = false;
    static inline const ClassState classState{"MobAdsNetwork", instance, mainMenuRequested};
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

    // Editor-bound operations no code of the game calls.
    void ShowInterstitial();
    void ShowRewardedAd();
    void ShowRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(std::function<void()> Success, std::function<void()> Fail,
                                    const std::string& adLocation);
    void ShowPeloraInterstitial();
    void ShowPeloraRewarded();
    void ShowBannerB2();
    void HideBannerB2();
    void RemoveBanner();
    void RemoveBannerB2();
    void ShowAppOpenAd();
    void OnApplicationMaximized(bool);
    void OnApplicationMinimized(bool);

    // Requests (after initialisation, after each close, and where a show finds nothing).
    void RequestBannerB1();
    void RequestBannerB2();
    void RequestCustomBanner();
    void RequestInterstitial1();
    void CreateAndLoadRewardedAd();
    void CreateAndLoadRewardedInterstitialAd();
    void LoadAppOpenAd();
    void LoadPeloraInterstitial();
    void LoadPeloraRewarded();
    // The banners' loaded events.
    void BannerAdLoaded();
    void BannerAdLoaded2();
    void CustomBannerAdLoaded();

    void InitializeAds();
    // The builder's one line: the unit ids, flags, the second network's ids
    // and the stand-ins' behaviour from the advertising settings.
    void UseSettings(const AdSetup& setup);

    // Editor-set.
    ConsentController* _consentController = nullptr;
    std::string PackageName;  // the store package id RateUs opens
    bool DualBannerUsed = false;
    AdSizes bannerTypeB1 = AdSizes::Banner;
    AdSizes bannerTypeB2 = AdSizes::Banner;
    BannerPosition bannerPositionB1 = BannerPosition::Top;
    BannerPosition bannerPositionB2 = BannerPosition::Top;
    BannerPosition customBannerPosition = BannerPosition::Top;
    BannerStatus statusBannerB1 = BannerStatus::Show;
    BannerStatus statusBannerB2 = BannerStatus::Show;
    BannerStatus statusCustomBanner = BannerStatus::Show;
    std::string Admob_BannerB1 = "test-banner";
    std::string Admob_BannerB2 = "test-banner";
    std::string Admob_CustomBanner = "test-banner";
    std::string Admob_Interstitial1 = "test-interstitial";
    std::string Admob_Rewarded = "test-rewarded";
    std::string Admob_RewardedInterstitial = "test-rewarded-interstitial";
    std::string AdmobAppOpen = "test-app-open";
    bool RewardedInterstitialUsed = false;
    bool AppOpenRequiredOnPauseApp = false;
    bool TestMode = false;
    std::string PeloraIdAndroid;
    std::string InterstitialPlacementId = "Interstitial_Android";
    std::string RewardedPlacementId = "Rewarded_Android";
    // How this build's stand-in networks behave; applied when the first manager wakes.
    AdStandIns standIns;

    // Run-time state.
    bool initialized = false;
    std::string _gameId;
    std::string interstitialAdLocation;
    std::string rewardedAdLocation;
    std::function<void()> successAction;
    std::function<void()> failAction;
    bool isAdRunning = false;
    bool isAdClosed = false;
    bool isAppOpenRunning = false;
    bool initializedCalled = false;
    bool isRewardedAdLoaded = false;
    bool isRewardedInterstitialAdLoaded = false;
    std::shared_ptr<FullScreenAd> interstitial1, rewardedAd, rewardedInterstitialAd, appOpenAd;
    std::shared_ptr<BannerView> bannerViewB1, bannerViewB2, customBannerView;

    static constexpr double kRetrySeconds = 5;       // real seconds between offline retries
    static constexpr double kAppOpenAfter = 2;       // real seconds from the first InitializeAds
    static constexpr double kMenuAfterAppOpen = 3;   // then to the main menu
    static constexpr double kMenuWithoutAds = 3;     // real seconds when consent allows no adverts
    static constexpr int kStartupIndex = 0;
    static constexpr int kMainMenuIndex = 1;

    // The second network's listener.
    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, const std::string& message) override;
    void OnShowFailure(const std::string& placement, const std::string& message) override;
    void OnShowStart(const std::string& placement) override;
    void OnShowClick(const std::string& placement) override;
    void OnShowComplete(const std::string& placement, SecondAdNetwork::Completion state) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    std::string TypeName() const override { return "MobAdsNetwork"; }
    std::string DebugInfo() const override;

private:
    void InitializeConsentBasedAds();
    void ConsentGathered(std::optional<std::string> error);
    void InitComplete();
    Routine InitializeWithTimeDelay();
    void LeaveStartup();
    Routine LoadMainMenu();
    Routine LoadSceneWithoutAds();
    void Request(std::shared_ptr<BannerView>& view, const std::string& unit, BannerSize size, BannerPosition at,
                 void (MobAdsNetwork::*loaded)());
    // The three banners keep one wish each and share these steps.
    using BannerCall = void (MobAdsNetwork::*)();
    void BannerLoaded(BannerStatus wish, const std::shared_ptr<BannerView>& view, BannerCall show);
    void ShowBannerView(bool switchedOn, BannerStatus& wish, const std::shared_ptr<BannerView>& view,
                        BannerCall request);
    static void HideBannerView(BannerStatus& wish, const std::shared_ptr<BannerView>& view);
    void RemoveBannerView(std::shared_ptr<BannerView>& view);
    // Made by Instance(): the stand-ins' behaviour is not this manager's to set.
    bool madeOnDemand_ = false;
    // Callbacks outliving the manager find this false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sky
