/*
 * Counts play time down and, near its end, runs two overlapping coroutines: one announces the
 * break on the label, the other shows the panel and asks the advert manager for an interstitial.
 * Update starts each once per cycle, guarded by showAd and textBool; BreakRoutine alone clears
 * both flags and refills the counter.
 */
#include "game/ads/TimeAdHandler.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/core/_PlayerPrefs.hpp"

namespace sky {
namespace {

bool Online() { return Device::internetReachability() != NetworkReachability::NotReachable; }

}  // namespace

void TimeAdHandler::Start() {
    showAd = false;
    textBool = false;
    timeCounter = adTime;
    if (CountText) CountText->text = "";
}

void TimeAdHandler::Update() {
    if (_PlayerPrefs::GetAds() != 0) return;
    // The counter rests at 1 or just below while the break runs, so a cycle
    // is adTime + 1 seconds: adTime - 1 of counting, 2 of break.
    if (timeCounter > 1) {
        timeCounter -= Time::deltaTime;
    } else if (!showAd) {
        showAd = true;
        StartCoroutine(BreakRoutine());
    }
    // Starting below 4 lines the texts up with the break: "3s" appears near 3 left, "1s" near 1,
    // and the label empties about when the loading panel opens.
    if (timeCounter < 4 && !textBool) {
        textBool = true;
        StartCoroutine(CountdownRoutine());
    }
}

Routine TimeAdHandler::BreakRoutine() {
    // Connectivity is sampled once, before the wait. Offline, the break lasts one second, shows
    // nothing and still restarts the cycle.
    const bool online = Online();
    co_await Wait::Seconds(1);
    if (online) {
        if (loadingAd) loadingAd->SetActive(true);
        co_await Wait::Seconds(1);
        if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial("Timer_Ad_Free_Mode");
        if (loadingAd) loadingAd->SetActive(false);
    }
    showAd = false;
    textBool = false;
    timeCounter = adTime;
}

Routine TimeAdHandler::CountdownRoutine() {
    if (!Online()) co_return;
    for (const char* text : {"Advertisement in 3s", "Advertisement in 2s", "Advertisement in 1s", ""}) {
        co_await Wait::Seconds(1);
        if (!CountText) co_return;
        CountText->text = text;
    }
}

}  // namespace sky
