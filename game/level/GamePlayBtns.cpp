/*
 * Handles the level's buttons by changing a few shared states together: the time scale, the audio
 * listener's pause, the level timer and the panels held by GamePlayReferences. Handlers that open
 * a blocking panel freeze time and audio, and the matching close handlers release them. The double
 * reward runs from WatchAdConfirm through ShowRewardedAd to either RewardRoutine, which pays and
 * closes the offer, or the no-internet dialog, which closes it unpaid. Panels and singletons are
 * checked for null before use, so a scene may lack some of them.
 */
#include "game/level/GamePlayBtns.hpp"

#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/Mode.hpp"
#include "game/core/SoundController.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Level.hpp"
#include "game/level/Timer.hpp"
#include "services/AnalyticsService.hpp"

namespace sky {
namespace {

// Only the exact top of the 1 to 2 scale counts as on: a stored 1.5 reads as off.
bool SoundOn() { return _PlayerPrefs::GetSound() == 2.0f; }
bool AdsOn() { return _PlayerPrefs::GetAds() == 0; }

void SetShown(Entity* e, bool shown) {
    if (e) e->SetActive(shown);
}

AudioSource* ClickSound() { return SoundController::instance ? SoundController::instance->normalBtnSound : nullptr; }

void PlayClick() {
    if (AudioSource* click = ClickSound()) click->Play();
}

// The click heard through the audio pause that the panels hold.
void PlayClickThroughPause() {
    if (AudioSource* click = ClickSound()) {
        click->ignoreListenerPause = true;
        click->Play();
    }
}

void PlayNormalButtonSound() {
    if (SoundController::instance) SoundController::instance->PlayNormalButtonSound();
}

GamePlayReferences* Refs() { return GamePlayReferences::Instance; }

// Analytics gets a name for modes 1 to 3; another stored value is sent as its digits, which keeps
// the cast to Mode in range.
std::string StoredModeName() {
    const int mode = _PlayerPrefs::GetMode();
    if (mode >= 1 && mode <= 3) return ModeName(static_cast<Mode>(mode));
    return std::to_string(mode);
}

// What the double reward pays by the stored level: the level's own coins once
// more, and the doubled sum for the total label.
struct Double {
    int level;
    const char* total;
    int coins;
};
// In each row the total is twice the coins, since the level's own coins were already paid: level 1
// pays 1000 more and shows "2000".
constexpr Double kDoubles[] = {
    {1, "2000", 1000}, {2, "3000", 1500}, {3, "3000", 1500}, {4, "4000", 2000},  {5, "4000", 2000},
    {6, "5000", 2500}, {7, "5000", 2500}, {8, "6000", 3000}, {9, "8000", 4000}, {10, "10000", 5000},
};

}  // namespace

// Awake settles selectedMode before OpeningRoutine, begun in Start, uses it to pick the mode's
// entity.
void GamePlayBtns::Awake() {
    if (selectedMode == 0) selectedMode = _PlayerPrefs::GetMode();
    // An editor-set mode is the mode this scene plays, so it becomes the stored one.
    _PlayerPrefs::SetMode(selectedMode);
}

void GamePlayBtns::Start() { StartCoroutine(OpeningRoutine()); }

// Clears the pointer only if it is still this object, so a newer instance is not lost when an
// older one is destroyed.
void GamePlayBtns::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GamePlayBtns::OnApplicationQuit() {
    AnalyticsService::SendCustom("ApplicationQuit_" + SceneManager::GetActiveScene().name);
}

// The cutscene needs a store, an unset "Showed" and a startCutScene; otherwise the controls come
// up at once. Both paths meet after the if, where the time scale is back at 1.
Routine GamePlayBtns::OpeningRoutine() {
    instance = this;
    SettingsStore* store = SettingsStore::TryActive();
    if (store && store->GetInt("Showed", 0) == 0 && startCutScene) {
        SetShown(controls, false);
        SetShown(miniMap, false);
        SetShown(startCutScene, true);
        SetShown(mainCamera, false);
        Time::timeScale = 0.5f;
        // Real-time waits are not stretched by the slowed time scale: the 9 s at 0.5 and 30 s at
        // 0.1 last 39 s for the player but advance game time by about 7.5 s.
        co_await Wait::Realtime(9);
        Time::timeScale = 0.1f;
        co_await Wait::Realtime(30);
        SetShown(fadeImage, false);
        Time::timeScale = 1;
        SetShown(startCutScene, false);
    } else {
        SetShown(fadeImage, false);
        Time::timeScale = 1;
    }
    SetShown(controls, true);
    SetShown(miniMap, true);
    // Written after the cutscene, so quitting in the middle of it plays it again next time.
    if (store) store->SetInt("Showed", 1);
    SetShown(mainCamera, true);
    // Modes are 1-based and the vector 0-based: mode 2 shows modes[1]. A mode outside the vector
    // shows nothing.
    if (selectedMode >= 1 && selectedMode <= static_cast<int>(modes.size())) SetShown(modes[selectedMode - 1], true);
}

// Freezes time before the advert and the panel come up. The click is marked to ignore the listener
// pause, so it is still heard after the pause set on the last line.
void GamePlayBtns::Pause() {
    Time::timeScale = 0;
    if (AdsOn() && MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial("Pause_In_GamePlay");
    if (GamePlayReferences* refs = Refs()) SetShown(refs->pausePanel, true);
    Timer::timerIsRunning = false;
    if (SoundOn()) PlayClickThroughPause();
    AudioListener::pause = true;
}

void GamePlayBtns::Resume() {
    if (AdsOn() && MobAdsNetwork::instance) {
        MobAdsNetwork::instance->ShowBanner();
        MobAdsNetwork::instance->HideCustomBanner();
    }
    if (GamePlayReferences* refs = Refs()) SetShown(refs->pausePanel, false);
    Time::timeScale = 1;
    Timer::timerIsRunning = true;
    // With the sound setting off, the listener stays paused after the game resumes.
    if (SoundOn()) AudioListener::pause = false;
}

void GamePlayBtns::Menu() {
    Time::timeScale = 1;
    PlayNormalButtonSound();
    if (GamePlayReferences* refs = Refs()) SetShown(refs->menuLoadScreen, true);
}

// The flag is static, so it outlives this scene's objects. The level reported is the stored one,
// which a restart leaves unchanged.
void GamePlayBtns::Restart() {
    Time::timeScale = 1;
    GamePlayManager::isLevelRestarted = true;
    PlayNormalButtonSound();
    if (GamePlayReferences* refs = Refs()) SetShown(refs->restartLoadScreen, true);
    const int level = _PlayerPrefs::GetCurrentLevelNumber(_PlayerPrefs::GetMode());
    ByteBrewAnalytics::Instance()->LevelRestarted(StoredModeName(), std::to_string(level));
}

void GamePlayBtns::NextLevel() {
    Time::timeScale = 1;
    PlayNormalButtonSound();
    if (GamePlayReferences* refs = Refs()) SetShown(refs->NextLevelLoadScreen, true);
    const int mode = _PlayerPrefs::GetMode();
    // Moves the stored level on by one, 4 to 5 for example. Mode 3 still reads 1 afterwards,
    // because its getter ignores the stored value.
    _PlayerPrefs::SetCurrentLevelNumber(mode, _PlayerPrefs::GetCurrentLevelNumber(mode) + 1);
}

void GamePlayBtns::DestOk() {
    if (GamePlayReferences* refs = Refs()) SetShown(refs->storyPanel, false);
    if (SoundController::instance) PlayClick();
    // The background music object ends with the story panel, not when the scene starts.
    if (BGMLoop::BGM) Destroy(&BGMLoop::BGM->entity());
}

void GamePlayBtns::SkipButton() {
    PlayClick();
    if (Level::instance) Level::instance->SkipCutScene();
}

void GamePlayBtns::RateUs() {
    PlayClick();
    _PlayerPrefs::SetRateUs(1);
    if (GamePlayReferences* refs = Refs()) SetShown(refs->rateUsPanel, false);
}

// Leaves "Rate" unwritten, unlike RateUs, so the stored answer still says not rated.
void GamePlayBtns::RateLater() {
    PlayClick();
    if (GamePlayReferences* refs = Refs()) SetShown(refs->rateUsPanel, false);
    Timer::timerIsRunning = false;
}

// Time and audio stay frozen from here until RewardRoutine or NoInternetOk releases them.
void GamePlayBtns::WatchAdConfirm(Button* rewardBtn) {
    // The offer is taken once per level.
    if (rewardBtn) rewardBtn->interactable = false;
    if (GamePlayReferences* refs = Refs()) SetShown(refs->watchAd, true);
    if (SoundController::instance) SoundController::instance->GamePlayMusicOff();
    AudioListener::pause = true;
    if (SoundOn()) PlayClickThroughPause();
    Time::timeScale = 0;
}

void GamePlayBtns::ShowRewardedAd() {
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
        if (GamePlayReferences* refs = Refs()) SetShown(refs->noInternet, true);
        return;
    }
    // The ad manager keeps its callbacks past this scene; a reward that comes
    // late finds the buttons gone and does nothing.
    Handle<GamePlayBtns> self(this);
    // Exactly these two callbacks lead on: the first pays through RewardRoutine, the second opens
    // the no-internet dialog while the offer stays up behind it.
    MobAdsNetwork::Instance()->ShowRewardedAd(
        [self] {
            if (self) self->VideoRewardGiven();
        },
        [self] {
            if (self) self->RewardVideoFailed();
        },
        "DoubleReward_GamePlay");
}

void GamePlayBtns::VideoRewardGiven() { StartCoroutine(RewardRoutine()); }

// Pays at the end of the frame rather than inside the ad callback, and releases time only after
// the coins are stored and the offer is closed.
Routine GamePlayBtns::RewardRoutine() {
    co_await Wait::EndOfFrame();
    GiveReward();
    if (GamePlayReferences* refs = Refs()) SetShown(refs->watchAd, false);
    if (SoundOn()) AudioListener::pause = false;
    Time::timeScale = 1;
}

void GamePlayBtns::RewardVideoFailed() {
    if (GamePlayReferences* refs = Refs()) SetShown(refs->noInternet, true);
}

// Closes the offer together with the dialog. The listener is released before the click, which
// therefore needs no exemption from the pause.
void GamePlayBtns::NoInternetOk() {
    if (GamePlayReferences* refs = Refs()) {
        SetShown(refs->watchAd, false);
        SetShown(refs->noInternet, false);
    }
    if (SoundOn()) {
        AudioListener::pause = false;
        PlayClick();
    }
    Time::timeScale = 1;
}

// Adds the extra coins to the balance even when the label is absent. A stored level outside 1 to
// 10 matches no row and pays nothing.
void GamePlayBtns::GiveReward() {
    const int level = _PlayerPrefs::GetCurrentLevelNumber(_PlayerPrefs::GetMode());
    for (const Double& d : kDoubles) {
        if (d.level != level) continue;
        if (GamePlayReferences* refs = Refs(); refs && refs->totallRewardText) refs->totallRewardText->text = d.total;
        _PlayerPrefs::SetCoins(_PlayerPrefs::GetCoins() + d.coins);
        return;
    }
}

}  // namespace sky
