/*
 * Runs the game's adverts from the consent check at start-up to the report sent when one closes,
 * with a second network as fallback. Start gathers consent, InitializeAds brings the networks up
 * and begins the way to the menu, and InitComplete requests the first adverts. Full-screen adverts
 * are loaded ahead: a show method uses the one held, and its closed handler loads the next.
 * isAdRunning, isAdClosed and isAppOpenRunning carry those events to OnApplicationPause, which
 * decides whether a return to the game may show an app-open advert.
 */
#include "game/ads/MobAdsNetwork.hpp"

#include <exception>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/ads/AdEventLog.hpp"
#include "game/ads/ByteBrewConnection.hpp"
#include "game/ads/ConsentController.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "services/AnalyticsService.hpp"

namespace sky {
namespace {

// The closing adverts are reported to the analytics service itself, not
// through the analytics wrapper, whose log lines belong to its own callers.
using AdKind = AnalyticsService::AdKind;

// Null while no ByteBrewConnection is awake; the callers that test it then treat the advert kind
// as switched off.
ByteBrewConnection* Switches() { return ByteBrewConnection::instance; }

// Any value other than SmartBanner falls back to the standard size.
BannerSize SizeOf(AdSizes s) { return s == AdSizes::SmartBanner ? BannerSize::Smart : BannerSize::Standard; }

// The advert events that only log.
template <class F>
void Guarded(F&& f) {
    // An exception from an advert call must not reach the game code that asked for the advert.
    // What ran before the throw stays done, and the rest of f is skipped.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

}  // namespace

MobAdsNetwork* MobAdsNetwork::Instance() {
    // Looks for a manager in three steps: the registered one, then one in the scene that may not
    // have woken yet, then a new one. Entities or components already marked for destruction are
    // passed over in the search.
    if (instance) return instance;
    for (MobAdsNetwork* found : Entity::FindAllByType<MobAdsNetwork>())
        if (!found->destroyRequested() && !found->entity().destroyRequested()) {
            instance = found;
            return instance;
        }
    // A manager made here comes with no settings of its own: it leaves the
    // networks as the start-up or a script set them. Made on an inactive
    // entity so that it knows this before it wakes.
    Entity* e = Entity::Create("MobAdsNetwork");
    // While the entity is inactive Awake is held back, which leaves time to set madeOnDemand_
    // before Awake reads it.
    e->SetActive(false);
    MobAdsNetwork* made = e->AddComponent<MobAdsNetwork>();
    made->madeOnDemand_ = true;
    e->SetActive(true);
    // Awake registers the manager itself when it runs; this covers the case where it has not done
    // so by now.
    if (!instance) instance = made;
    return instance;
}

void MobAdsNetwork::Awake() {
    DontDestroyOnLoad(&entity());
    // Instance() may have registered this very object before it woke, so only a different instance
    // marks this one as a duplicate. The duplicate leaves before standIns.Apply() and so does not
    // change the networks' set-up.
    if (instance && instance != this) {
        Destroy(&entity());
        return;
    }
    instance = this;
    if (!madeOnDemand_) standIns.Apply();
}

void MobAdsNetwork::OnDestroy() {
    *alive_ = false;
    // The second network was handed a plain pointer to this object as its listener, which alive_
    // does not cover, so it has to be told to drop it.
    SecondAdNetwork::Forget(this);
    // A duplicate being destroyed must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

void MobAdsNetwork::Start() {
    // A duplicate waiting for its destruction must not run a second consent flow.
    if (instance != this) return;
    InitializeConsentBasedAds();
}

// ---- start-up ----

void MobAdsNetwork::InitializeConsentBasedAds() {
    if (!_consentController) {
        Log::Error("MobAdsNetwork: no consent controller is set; adverts are not started and the menu is not loaded");
        return;
    }
    // A status stored by an earlier run can already allow adverts, so they start without waiting
    // for the consent service. ConsentGathered calls InitializeAds again afterwards, which is why
    // that method has to cope with repeated calls.
    if (_consentController->CanRequestAds()) InitializeAds();
    _consentController->GatherConsent([this, alive = alive_](std::optional<std::string> error) {
        if (*alive) ConsentGathered(std::move(error));
    });
}

void MobAdsNetwork::ConsentGathered(std::optional<std::string> error) {
    if (error) {
        Log::Error("Failed to gather consent with error: {}", *error);
        // Only a failure is written to the settings; a successful update leaves the "Consent"
        // entry as it was. Without an active store nothing is recorded.
        if (SettingsStore* store = SettingsStore::TryActive()) {
            store->SetInt("Consent", 0);
            store->Save();
        }
    } else {
        Log::Info("Consent information updated.");
    }
    // Asked even after an error, because a status obtained earlier may still allow adverts. If
    // InitializeAds already ran and the answer is now no, both menu coroutines are under way;
    // LeaveStartup lets only a run still in the start-up scene move on.
    if (_consentController->CanRequestAds()) InitializeAds();
    else StartCoroutine(LoadSceneWithoutAds());
}

void MobAdsNetwork::InitializeAds() {
    // initialized turns true in InitComplete, not here, so it means that the network has answered
    // and not merely that it was asked.
    if (!initialized) {
        if (Device::internetReachability() != NetworkReachability::NotReachable) {
            // Set before Initialize so that it already holds for the first advert events.
            AdSdk::SetEventsOnMainThread(true);
            AdSdk::Initialize([this, alive = alive_] {
                if (*alive) InitComplete();
            });
            _gameId = PeloraIdAndroid;
            // The second network is asked only once it is known to be down and supported, since
            // this method can run several times.
            if (!SecondAdNetwork::IsInitialized() && SecondAdNetwork::IsSupported())
                SecondAdNetwork::Initialize(_gameId, TestMode, this);
        } else {
            // Offline, the start is put off and tried again after kRetrySeconds, for as long as
            // there is no connection.
            StartCoroutine(InitializeWithTimeDelay());
        }
    }
    // Outside the connection check, so a player without a network still gets to the menu. The flag
    // keeps later calls, from the retry or from ConsentGathered, from starting a second menu
    // coroutine.
    if (!mainMenuRequested) {
        mainMenuRequested = true;
        StartCoroutine(LoadMainMenu());
    }
}

Routine MobAdsNetwork::InitializeWithTimeDelay() {
    // One wait at a time: a call that comes while another is pending ends here.
    if (initializedCalled) co_return;
    initializedCalled = true;
    co_await Wait::Realtime(kRetrySeconds);
    // Cleared before InitializeAds, because a device that is still offline starts this coroutine
    // again from there, and with the flag set that new wait would end at once and the retries
    // would stop.
    initializedCalled = false;
    InitializeAds();
}

// The way on from the start-up scene, and from nowhere else: a run that has
// already left it (a script or the demo opening a level directly) is not
// pulled back to the menu when the wait ends.
void MobAdsNetwork::LeaveStartup() {
    if (SceneManager::GetActiveScene().buildIndex == kStartupIndex) SceneManager::LoadScene(kMainMenuIndex);
}

Routine MobAdsNetwork::LoadMainMenu() {
    co_await Wait::Realtime(kAppOpenAfter);
    // Shows the advert only if its load has finished by now; otherwise this call starts a new load
    // and the menu follows without one.
    ShowAppOpenAd();
    co_await Wait::Realtime(kMenuAfterAppOpen);
    LeaveStartup();
}

Routine MobAdsNetwork::LoadSceneWithoutAds() {
    co_await Wait::Realtime(kMenuWithoutAds);
    LeaveStartup();
}

void MobAdsNetwork::InitComplete() {
    // The network may finish on any thread; the follow-up runs on the main one.
    AdSdk::RunOnMainThread([this, alive = alive_] {
        // Checked again here, since the manager may be destroyed between the network's answer and
        // the moment the queued work runs.
        if (!*alive) return;
        initialized = true;
        RequestBannerB1();
        // The second banner is loaded at start-up only when the settings use two; ShowBannerB2 can
        // still request it later.
        if (DualBannerUsed) RequestBannerB2();
        RequestCustomBanner();
        RequestInterstitial1();
        CreateAndLoadRewardedAd();
        CreateAndLoadRewardedInterstitialAd();
        LoadAppOpenAd();
    });
}

// ---- banners ----

void MobAdsNetwork::Request(std::shared_ptr<BannerView>& view, const std::string& unit, BannerSize size,
                            BannerPosition at, void (MobAdsNetwork::*loaded)()) {
    // view refers to one of the banner members, so the old banner is destroyed before its only
    // handle here is overwritten.
    if (view) {
        view->Destroy();
        view.reset();
    }
    view = AdSdk::CreateBanner(unit, size, at);
    // Set before Load so that a load that finishes quickly finds its handler. The member pointer
    // picks the banner's own follow-up: RequestBannerB1 passes BannerAdLoaded, which passes
    // statusBannerB1 and ShowBanner on to BannerLoaded.
    view->onLoaded = [this, loaded, alive = alive_] {
        if (*alive) (this->*loaded)();
    };
    view->Load();
}

void MobAdsNetwork::RequestBannerB1() {
    Request(bannerViewB1, Admob_BannerB1, SizeOf(bannerTypeB1), bannerPositionB1, &MobAdsNetwork::BannerAdLoaded);
}
void MobAdsNetwork::RequestBannerB2() {
    Request(bannerViewB2, Admob_BannerB2, SizeOf(bannerTypeB2), bannerPositionB2, &MobAdsNetwork::BannerAdLoaded2);
}
void MobAdsNetwork::RequestCustomBanner() {
    Request(customBannerView, Admob_CustomBanner, BannerSize::MediumRectangle, customBannerPosition,
            &MobAdsNetwork::CustomBannerAdLoaded);
}

// Settles a finished load by the last recorded wish. If HideBanner was called while the banner was
// loading, wish is Hide and the banner is hidden on arrival; otherwise the show method runs and
// checks the remote switch again.
void MobAdsNetwork::BannerLoaded(BannerStatus wish, const std::shared_ptr<BannerView>& view, BannerCall show) {
    if (wish == BannerStatus::Hide) {
        if (view) view->Hide();
    } else {
        (this->*show)();
    }
}
void MobAdsNetwork::ShowBannerView(bool switchedOn, BannerStatus& wish, const std::shared_ptr<BannerView>& view,
                                   BannerCall request) {
    // With the kind switched off, neither the wish nor the view changes, and nothing is requested.
    if (!switchedOn) return;
    // Recorded before the view is looked at: when there is none, the request made below ends in
    // BannerLoaded, which reads this wish and shows the banner.
    wish = BannerStatus::Show;
    // The view exists from the moment it is requested, so this may reach a banner that is still
    // loading; BannerLoaded calls the show method again when it is ready.
    if (view) view->Show();
    else (this->*request)();
}
void MobAdsNetwork::HideBannerView(BannerStatus& wish, const std::shared_ptr<BannerView>& view) {
    // Kept even without a view, so that a banner arriving later stays hidden.
    wish = BannerStatus::Hide;
    if (view) view->Hide();
}
// Drops the banner but keeps its wish. The next show call finds no view and requests a new one.
void MobAdsNetwork::RemoveBannerView(std::shared_ptr<BannerView>& view) {
    Guarded([&] {
        if (view) view->Destroy();
        view.reset();
    });
}

void MobAdsNetwork::BannerAdLoaded() { BannerLoaded(statusBannerB1, bannerViewB1, &MobAdsNetwork::ShowBanner); }
void MobAdsNetwork::BannerAdLoaded2() { BannerLoaded(statusBannerB2, bannerViewB2, &MobAdsNetwork::ShowBannerB2); }
void MobAdsNetwork::CustomBannerAdLoaded() {
    BannerLoaded(statusCustomBanner, customBannerView, &MobAdsNetwork::ShowCustomBanner);
}

void MobAdsNetwork::ShowBanner() {
    // A missing switch component counts as off. With "bannerDisplay" set to "false",
    // ReturnBannerState() is false and ShowBannerView returns without doing anything.
    ShowBannerView(Switches() && Switches()->ReturnBannerState(), statusBannerB1, bannerViewB1,
                   &MobAdsNetwork::RequestBannerB1);
}
void MobAdsNetwork::HideBanner() { HideBannerView(statusBannerB1, bannerViewB1); }
void MobAdsNetwork::ShowBannerB2() {
    ShowBannerView(Switches() && Switches()->ReturnBannerB2State(), statusBannerB2, bannerViewB2,
                   &MobAdsNetwork::RequestBannerB2);
}
void MobAdsNetwork::HideBannerB2() { HideBannerView(statusBannerB2, bannerViewB2); }
void MobAdsNetwork::ShowCustomBanner() {
    ShowBannerView(Switches() && Switches()->ReturnCustomBannerState(), statusCustomBanner, customBannerView,
                   &MobAdsNetwork::RequestCustomBanner);
}
void MobAdsNetwork::HideCustomBanner() { HideBannerView(statusCustomBanner, customBannerView); }
void MobAdsNetwork::RemoveBanner() { RemoveBannerView(bannerViewB1); }
void MobAdsNetwork::RemoveBannerB2() { RemoveBannerView(bannerViewB2); }

// ---- interstitial ----

void MobAdsNetwork::RequestInterstitial1() {
    // Between this point and a successful load interstitial1 is null, so a show call in that time
    // goes to its fallback.
    if (interstitial1) {
        interstitial1->Destroy();
        interstitial1.reset();
    }
    AdSdk::Load(AdFormat::Interstitial, Admob_Interstitial1,
                [this, alive = alive_](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                    if (!*alive) return;
                    if (!ad || error) {
                        isAdRunning = false;
                        Log::Error("interstitial ad1 failed to load an ad with error : {}",
                                   error ? error->ToString() : "no advert");
                        return;
                    }
                    Log::Info("Interstitial ad1 loaded with response : {}", ad->ResponseInfo());
                    interstitial1 = ad;
                    LogAdEvents(ad->events, "Interstitial ad");
                    // LogAdEvents does not set closed, so this handler carries the state changes
                    // as well as the log line.
                    ad->events.closed = [this, alive] {
                        if (!*alive) return;
                        Log::Info("Interstitial ad1 full screen content closed.");
                        RequestInterstitial1();
                        isAdRunning = false;
                        // Tells OnApplicationPause that the next return to the game comes from
                        // this advert.
                        isAdClosed = true;
                        // The location is read at closing time, so it is the one given to the
                        // latest ShowInterstitial call that named one.
                        AnalyticsService::SendAd(AdKind::Interstitial, interstitialAdLocation, "0", "Admob");
                    };
                });
}

void MobAdsNetwork::ShowInterstitial(const std::string& adLocation) {
    // Stored before the switch is checked, so it changes even when no advert is shown.
    interstitialAdLocation = adLocation;
    if (!Switches() || !Switches()->ReturnInterstitialState()) return;
    Guarded([&] {
        if (interstitial1 && interstitial1->CanShow()) {
            // No new request is needed on this path; the advert's closed handler makes it.
            interstitial1->Show();
            return;
        }
        if (SecondAdNetwork::IsInitialized()) {
            // Set before the advert opens, so the return from it is not met with an app-open
            // advert.
            isAdClosed = true;
            SecondAdNetwork::Show(InterstitialPlacementId, this);
        } else {
            // Nothing is shown by this call; it only asks for adverts that a later call can use.
            LoadPeloraInterstitial();
        }
        RequestInterstitial1();
    });
}

// The short form checks no remote switch and has no second-network fallback. It keeps the stored
// location, so the closing report names the one from an earlier call.
void MobAdsNetwork::ShowInterstitial() {
    if (interstitial1 && interstitial1->CanShow()) interstitial1->Show();
    else RequestInterstitial1();
}

// ---- rewarded ----

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    AdSdk::Load(AdFormat::Rewarded, Admob_Rewarded,
                [this, alive = alive_](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                    if (!*alive) return;
                    if (!ad || error) {
                        isAdRunning = false;
                        Log::Error("Rewarded ad failed to load an ad with error : {}",
                                   error ? error->ToString() : "no advert");
                        // Sends the next ShowRewardedAd straight to its fallbacks.
                        isRewardedAdLoaded = false;
                        return;
                    }
                    Log::Info("Rewarded ad loaded with response : {}", ad->ResponseInfo());
                    rewardedAd = ad;
                    isRewardedAdLoaded = true;
                    LogAdEvents(ad->events, "Rewarded ad");
                    ad->events.closed = [this, alive] {
                        if (!*alive) return;
                        CreateAndLoadRewardedAd();
                        Log::Info("Rewarded ad full screen content closed.");
                        isAdRunning = false;
                        // Closing and earning are separate events: the reward is paid by the
                        // callback given to Show, not here, so closing early reports the advert
                        // without running successAction.
                        isAdClosed = true;
                        AnalyticsService::SendAd(AdKind::Reward, rewardedAdLocation, "Rewarded", "Admob");
                    };
                });
}

// Tries the rewarded advert, then the rewarded interstitial if the settings use it, then the
// second network, and last reports failure. The callbacks are stored as members because the second
// network's reward arrives in OnShowComplete, which gets only a placement name.
void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail,
                                   const std::string& adLocation) {
    rewardedAdLocation = adLocation;
    successAction = std::move(Success);
    failAction = std::move(Fail);
    Guarded([&] {
        // The flag keeps the last load's result and is not cleared when a reload begins, so the
        // pointer and CanShow are still tested.
        if (isRewardedAdLoaded) {
            if (rewardedAd && rewardedAd->CanShow()) {
                rewardedAd->Show([this, alive = alive_] {
                    // Reads successAction when the reward comes, so a later show call that
                    // replaced the callbacks decides which one runs.
                    if (*alive && successAction) successAction();
                });
                return;
            }
            if (RewardedInterstitialUsed) {
                // Takes over the rest of the chain, including the second network and the failure
                // callback, so nothing below may run after it. The callbacks are passed by value
                // and survive being assigned to the same members.
                ShowRewardedInterstitialAd(successAction, failAction, rewardedAdLocation);
                return;
            }
        } else if (RewardedInterstitialUsed) {
            ShowRewardedInterstitialAd(successAction, failAction, rewardedAdLocation);
            return;
        }
        if (SecondAdNetwork::IsInitialized()) {
            isAdClosed = true;
            SecondAdNetwork::Show(RewardedPlacementId, this);
            return;
        }
        // Reached with the rewarded interstitial unused and the second network down. The caller
        // hears of the failure now, and the new load serves a later call.
        if (failAction) failAction();
        CreateAndLoadRewardedAd();
    });
}

// Shows without a reward callback, so successAction is not run when the player earns the reward.
void MobAdsNetwork::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->CanShow()) rewardedAd->Show();
    else CreateAndLoadRewardedAd();
}

// ---- rewarded interstitial ----

void MobAdsNetwork::CreateAndLoadRewardedInterstitialAd() {
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Destroy();
        rewardedInterstitialAd.reset();
    }
    AdSdk::Load(AdFormat::RewardedInterstitial, Admob_RewardedInterstitial,
                [this, alive = alive_](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                    if (!*alive) return;
                    if (!ad || error) {
                        Log::Error("rewarded interstitial ad failed to load an ad with error : {}",
                                   error ? error->ToString() : "no advert");
                        // Has its own flag, separate from isRewardedAdLoaded, because the two
                        // kinds load independently and ShowRewardedAd can fall from one to the
                        // other.
                        isRewardedInterstitialAdLoaded = false;
                        return;
                    }
                    Log::Info("Rewarded interstitial ad loaded with response : {}", ad->ResponseInfo());
                    rewardedInterstitialAd = ad;
                    isRewardedInterstitialAdLoaded = true;
                    LogAdEvents(ad->events, "Rewarded interstitial ad");
                    ad->events.closed = [this, alive] {
                        if (!*alive) return;
                        CreateAndLoadRewardedInterstitialAd();
                        Log::Info("Rewarded interstitial ad full screen content closed.");
                        isAdRunning = false;
                        isAdClosed = true;
                        // Shares the reward kind and the stored location with the rewarded advert;
                        // the third argument tells the two apart in the report.
                        AnalyticsService::SendAd(AdKind::Reward, rewardedAdLocation, "RewardedInterstitial",
                                                 "Admob");
                    };
                });
}

// Serves direct callers and is also the second step of ShowRewardedAd. It does not turn back to
// the plain rewarded advert, so the two cannot call each other in a circle.
void MobAdsNetwork::ShowRewardedInterstitialAd(std::function<void()> Success, std::function<void()> Fail,
                                               const std::string& adLocation) {
    rewardedAdLocation = adLocation;
    successAction = std::move(Success);
    failAction = std::move(Fail);
    Guarded([&] {
        if (isRewardedInterstitialAdLoaded && rewardedInterstitialAd && rewardedInterstitialAd->CanShow()) {
            rewardedInterstitialAd->Show([this, alive = alive_] {
                if (*alive && successAction) successAction();
            });
            return;
        }
        if (SecondAdNetwork::IsInitialized()) {
            // As in ShowRewardedAd, set ahead of the show so that the return from the advert is
            // swallowed once.
            isAdClosed = true;
            SecondAdNetwork::Show(RewardedPlacementId, this);
            return;
        }
        if (failAction) failAction();
        CreateAndLoadRewardedInterstitialAd();
    });
}

void MobAdsNetwork::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd && rewardedInterstitialAd->CanShow()) rewardedInterstitialAd->Show();
    else CreateAndLoadRewardedInterstitialAd();
}

// ---- the second network ----

void MobAdsNetwork::LoadPeloraInterstitial() { SecondAdNetwork::Load(InterstitialPlacementId, this); }
void MobAdsNetwork::LoadPeloraRewarded() { SecondAdNetwork::Load(RewardedPlacementId, this); }

// Goes straight to the second network, past the remote switch and the first network's
// interstitial.
void MobAdsNetwork::ShowPeloraInterstitial() {
    if (!SecondAdNetwork::IsInitialized()) return;
    isAdClosed = true;
    SecondAdNetwork::Show(InterstitialPlacementId, this);
}

// Runs the whole rewarded chain again with the callbacks of the last call, so the first network is
// still tried first. The stored location becomes "Dummy" for the reports.
void MobAdsNetwork::ShowPeloraRewarded() { ShowRewardedAd(successAction, failAction, "Dummy"); }

// Both placements are loaded as soon as the network is up; after that OnShowComplete reloads the
// one that was shown.
void MobAdsNetwork::OnInitializationComplete() {
    LoadPeloraInterstitial();
    LoadPeloraRewarded();
    Log::Info("PeloraAds OnInitializationComplete");
}
void MobAdsNetwork::OnInitializationFailed(const std::string&) { Log::Info("PeloraAds OnInitializationFailed"); }
void MobAdsNetwork::OnAdLoaded(const std::string&) { Log::Info("PeloraAds OnPeloraAdsAdLoaded"); }
void MobAdsNetwork::OnAdFailedToLoad(const std::string&, const std::string&) {
    Log::Info("PeloraAds OnPeloraAdsFailedToLoad");
}
void MobAdsNetwork::OnShowFailure(const std::string&, const std::string&) {
    // Undoes OnShowStart in case the advert fails after starting; left true, it would keep
    // OnApplicationPause from showing app-open adverts.
    isAdRunning = false;
    Log::Info("PeloraAds OnPeloraAdsShowFailure");
}
void MobAdsNetwork::OnShowStart(const std::string&) {
    // While this is true OnApplicationPause leaves without using up isAdClosed, so the mark is
    // still there for the return after the advert.
    isAdRunning = true;
    Log::Info("PeloraAds OnPeloraAdsShowStart");
}
void MobAdsNetwork::OnShowClick(const std::string&) { Log::Info("PeloraAds OnPeloraAdsShowClick"); }

// A skipped advert pays too: the second network's completion state is not read.
void MobAdsNetwork::OnShowComplete(const std::string& placement, SecondAdNetwork::Completion) {
    // The placement decides what is reloaded and reported. A name that matches neither placement
    // only resets the flags below.
    if (placement == InterstitialPlacementId) {
        LoadPeloraInterstitial();
        AnalyticsService::SendAd(AdKind::Interstitial, interstitialAdLocation, "0", "Pelora");
    } else if (placement == RewardedPlacementId) {
        // Runs the callback stored by the last rewarded show call, as no callback was handed to
        // the network itself.
        if (successAction) successAction();
        LoadPeloraRewarded();
        AnalyticsService::SendAd(AdKind::Reward, rewardedAdLocation, "0", "Pelora");
    }
    isAdRunning = false;
    isAdClosed = true;
    Log::Info("PeloraAds OnPeloraAdsShowComplete");
}

// ---- app open ----

void MobAdsNetwork::LoadAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    AdSdk::Load(AdFormat::AppOpen, AdmobAppOpen,
                [this, alive = alive_](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                    if (!*alive) return;
                    if (!ad || error) {
                        Log::Error("app open ad failed to load an ad with error : {}",
                                   error ? error->ToString() : "no advert");
                        // No reload follows a failure; the next ShowAppOpenAd finds nothing to
                        // show and asks again.
                        return;
                    }
                    Log::Info("App open ad loaded with response : {}", ad->ResponseInfo());
                    appOpenAd = ad;
                    LogAdEvents(ad->events, "App open ad");
                    // Replaces the handler LogAdEvents has just set, so it must come after that
                    // call. It writes the opened line itself and adds the flag.
                    ad->events.opened = [this, alive] {
                        if (!*alive) return;
                        isAppOpenRunning = true;
                        Log::Info("App open ad full screen content opened.");
                    };
                    ad->events.closed = [this, alive] {
                        if (!*alive) return;
                        // isAdClosed is left alone here: isAppOpenRunning alone covers the
                        // app-open advert's own pause and return.
                        isAppOpenRunning = false;
                        Log::Info("App open ad full screen content closed.");
                        LoadAppOpenAd();
                        ByteBrewAnalytics::Instance()->AdmobOpenAppShown();
                    };
                });
}

void MobAdsNetwork::ShowAppOpenAd() {
    // With the kind switched off or no switch component, the advert is neither shown nor reloaded.
    if (!Switches() || !Switches()->ReturnAppOpenState()) return;
    if (appOpenAd && appOpenAd->CanShow()) {
        Log::Info("Showing app open ad.");
        appOpenAd->Show();
        return;
    }
    Log::Info("App open ad is not ready yet.");
    // The new advert is not shown when it arrives; it waits for the next call. A load already in
    // progress is not waited for.
    LoadAppOpenAd();
}

// Checks nothing but what ShowAppOpenAd checks: the running and closed flags of OnApplicationPause
// play no part, and the log line is written whether or not an advert appeared.
void MobAdsNetwork::OnApplicationMaximized(bool) {
    ShowAppOpenAd();
    Log::Info("App Open Add Showed");
}
void MobAdsNetwork::OnApplicationMinimized(bool) {
    ShowAppOpenAd();
    Log::Info("App Open Add Showed");
}

void MobAdsNetwork::OnApplicationPause(bool paused) {
    // Only a return to the game counts, and not while a second-network advert is still up.
    if (paused || !AppOpenRequiredOnPauseApp || isAdRunning) return;
    // Swallows one return per closed advert. After an interstitial closes, isAdClosed is true: the
    // first return clears it and shows nothing, and the second goes on to ShowAppOpenAd.
    if (isAdClosed) {
        isAdClosed = false;  // this return follows a full-screen advert
        return;
    }
    // Without this test, coming back while an app-open advert is up would ask for another on top
    // of it.
    if (!isAppOpenRunning) ShowAppOpenAd();
}

void MobAdsNetwork::UseSettings(const AdSetup& s) {
    Admob_BannerB1 = s.bannerB1;
    Admob_BannerB2 = s.bannerB2;
    Admob_CustomBanner = s.customBanner;
    Admob_Interstitial1 = s.interstitial;
    Admob_Rewarded = s.rewarded;
    Admob_RewardedInterstitial = s.rewardedInterstitial;
    AdmobAppOpen = s.appOpen;
    DualBannerUsed = s.dualBanner;
    RewardedInterstitialUsed = s.rewardedInterstitialFallback;
    AppOpenRequiredOnPauseApp = s.appOpenOnResume;
    PeloraIdAndroid = s.gameId;
    TestMode = s.testMode;
    InterstitialPlacementId = s.interstitialPlacement;
    RewardedPlacementId = s.rewardedPlacement;
    standIns = s.standIns;
}

// The market scheme opens the store app on Android at the page of the package named by
// PackageName.
void MobAdsNetwork::RateUs() { Device::OpenURL("market://details?id=" + PackageName); }

std::string MobAdsNetwork::DebugInfo() const {
    // The letters show which full-screen adverts are held, not whether they can be shown:
    // "initialised I AO" means an interstitial and an app-open advert are held and both rewarded
    // kinds are absent.
    return std::string(initialized ? "initialised" : "not initialised") + (interstitial1 ? " I" : "") +
           (rewardedAd ? " R" : "") + (rewardedInterstitialAd ? " RI" : "") + (appOpenAd ? " AO" : "");
}

}  // namespace sky
