/*
 * Starts the advert network, then keeps one app-open advert loaded: a successful load stores it,
 * and closing it loads the next. Callbacks carry a copy of alive_, which OnDestroy sets to false,
 * so one that arrives later returns before touching the component.
 */
#include "game/ads/AppOpenAdController.hpp"

#include "engine/core/Log.hpp"
#include "game/ads/AdEventLog.hpp"

namespace sky {

void AppOpenAdController::Start() {
    AdSdk::Initialize([this, alive = alive_] {
        if (*alive) LoadAppOpenAd();
    });
}

void AppOpenAdController::OnDestroy() { *alive_ = false; }

void AppOpenAdController::LoadAppOpenAd() {
    // The old advert is given up before the new request, so appOpenAd stays null until a load
    // succeeds.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    Log::Info("Loading the app open ad.");
    AdSdk::Load(AdFormat::AppOpen, _adUnitId,
                [this, alive = alive_](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                    if (!*alive) return;
                    if (!ad || error) {
                        Log::Error("app open ad failed to load an ad with error : {}",
                                   error ? error->ToString() : "no advert");
                        // A failed load is not retried here; LoadAppOpenAd has to be called again.
                        return;
                    }
                    Log::Info("App open ad loaded with response : {}", ad->ResponseInfo());
                    appOpenAd = ad;
                    LogAdEvents(ad->events, "App open ad");
                    ad->events.closed = [this, alive] {
                        if (!*alive) return;
                        Log::Info("App open ad full screen content closed.");
                        LoadAppOpenAd();
                    };
                });
}

void AppOpenAdController::ShowAppOpenAd() {
    // Holding an advert is not enough: CanShow may still refuse it.
    if (appOpenAd && appOpenAd->CanShow()) {
        Log::Info("Showing app open ad.");
        appOpenAd->Show();
        return;
    }
    Log::Error("App open ad is not ready yet.");
}

}  // namespace sky
