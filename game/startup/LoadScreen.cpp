#include "game/startup/LoadScreen.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Image.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/core/_PlayerPrefs.hpp"

namespace sky {
namespace {

void SetShown(Entity* e, bool shown) {
    if (e) e->SetActive(shown);
}

}  // namespace

std::string LoadScreen::GetLocation() const {
    const std::string active = SceneManager::GetActiveScene().name;
    // Every level of a mode plays in one scene, so NEXT loads the scene it
    // leaves just as RETRY does; only RETRY is reported as a restart.
    if (sceneToLoad == active && !leadsToNextLevel) return "Restarted";
    return "_From_" + active + "_To_" + sceneToLoad;
}

void LoadScreen::Start() {
    // The screen is opened from panels that froze the game.
    Time::timeScale = 1;
    const bool adsOn = _PlayerPrefs::GetAds() == 0;
    if (adsOn) MobAdsNetwork::Instance()->ShowCustomBanner();
    loadingOperation = SceneManager::LoadSceneAsync(sceneToLoad);
    if (loadingOperation) loadingOperation->allowSceneActivation = false;

    if (Device::internetReachability() == NetworkReachability::NotReachable || !adsOn) {
        SetShown(loading, true);
        SetShown(loadingAd, false);
        showAd = false;
    } else {
        SetShown(loading, !showAd);
        SetShown(loadingAd, showAd);
    }
    StartCoroutine(LoadRoutine());
}

void LoadScreen::Update() {
    time += Time::deltaTime;
    if (loadingBar && timeToLoad > 0) loadingBar->SetFillAmount(time / timeToLoad);
}

Routine LoadScreen::LoadRoutine() {
    co_await Wait::Seconds(timeToLoad);
    if (showAd) MobAdsNetwork::Instance()->ShowInterstitial(GetLocation());
    if (AfterAdSeconds() > 0) co_await Wait::Seconds(AfterAdSeconds());
    if (_PlayerPrefs::GetAds() == 0) {
        MobAdsNetwork* ads = MobAdsNetwork::Instance();
        ads->HideCustomBanner();
        ads->ShowBanner();
    }
    if (loadingOperation) loadingOperation->allowSceneActivation = true;
}

}  // namespace sky
