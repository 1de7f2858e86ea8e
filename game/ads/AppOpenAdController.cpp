#include "game/ads/AppOpenAdController.hpp"

#include "engine/core/Log.hpp"

namespace sky {

void AppOpenAdController::Start() {
    AdSdk::Initialize([this, alive = alive_] {
        if (*alive) LoadAppOpenAd();
    });
}

void AppOpenAdController::OnDestroy() { *alive_ = false; }

void AppOpenAdController::LoadAppOpenAd() {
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
                        return;
                    }
                    Log::Info("App open ad loaded with response : {}", ad->ResponseInfo());
                    appOpenAd = ad;
                    ad->events.paid = [](std::int64_t v, const std::string& c) {
                        Log::Info("App open ad paid {} {}.", v, c);
                    };
                    ad->events.impression = [] { Log::Info("App open ad recorded an impression."); };
                    ad->events.clicked = [] { Log::Info("App open ad was clicked."); };
                    ad->events.opened = [] { Log::Info("App open ad full screen content opened."); };
                    ad->events.failedToOpen = [](const AdError& e) {
                        Log::Error("App open ad failed to open full screen content with error : {}", e.ToString());
                    };
                    ad->events.closed = [this, alive] {
                        if (!*alive) return;
                        Log::Info("App open ad full screen content closed.");
                        LoadAppOpenAd();
                    };
                });
}

void AppOpenAdController::ShowAppOpenAd() {
    if (appOpenAd && appOpenAd->CanShow()) {
        Log::Info("Showing app open ad.");
        appOpenAd->Show();
        return;
    }
    Log::Error("App open ad is not ready yet.");
}

}  // namespace sky
