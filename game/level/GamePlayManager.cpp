/*
 * Runs a level's start and its two endings. Awake fixes currentLevel for the scene, Start reports
 * it, and then either LevelComplete or LevelFailed closes the level. Completion pays and unlocks
 * at once, under a frozen time scale, while failure waits in a coroutine and checks again whether
 * the level was finished meanwhile. Both endings stop the timer, pause the listener and let chosen
 * sounds through that pause. Coins, open levels and settings go through _PlayerPrefs, so the order
 * of writes here is the order in the store.
 */
#include "game/level/GamePlayManager.hpp"

#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/Mode.hpp"
#include "game/core/SoundController.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Level.hpp"
#include "game/level/Timer.hpp"
#include "services/RatePrompt.hpp"

namespace sky {

namespace {

std::string StoredModeName() {
    int mode = _PlayerPrefs::GetMode();
    if (mode >= 1 && mode <= 3) return ModeName(static_cast<Mode>(mode));
    return std::to_string(mode);
}

// Settings run from 1 to 2, and only exactly 2 is on; a slider left at 1.9 counts as off.
bool On(float setting) { return setting == 2.0f; }

// The advert steps are skipped in a scene that runs without the ad manager.
bool AdManagerPresent() { return MobAdsNetwork::instance != nullptr; }
// This and HideCustomBanner use the ad manager unchecked, so callers must test AdManagerPresent
// first.
void ShowInterstitial(const std::string& adLocation) { MobAdsNetwork::instance->ShowInterstitial(adLocation); }
void HideCustomBanner() { MobAdsNetwork::instance->HideCustomBanner(); }

void PlayThroughPause(AudioSource* source) {
    if (!source) return;
    source->ignoreListenerPause = true;
    source->Play();
}

// Does not play the source; it only lets a later button click be heard while the listener is
// paused.
void KeepThroughPause(AudioSource* source) {
    if (source) source->ignoreListenerPause = true;
}

void SetShown(Entity* e) {
    if (e) e->SetActive(true);
}

}  // namespace

void GamePlayManager::Awake() {
    instance = this;
    // Read once: when NextLevel moves the stored level on, this copy still names the level being
    // played.
    currentLevel = _PlayerPrefs::GetCurrentLevelNumber(_PlayerPrefs::GetMode());
    if (BGMLoop::BGM) BGMLoop::BGM->activeScene = 2;
}

void GamePlayManager::Start() {
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    RatePrompt::CountEvent();
    ByteBrewAnalytics::Instance()->LevelStarted(StoredModeName(), std::to_string(currentLevel),
                                                std::to_string(_PlayerPrefs::GetPlayer()));
}

void GamePlayManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Looks up the stored level in rewards; if two entries share a level, the later one wins. Without
// an entry, neither the labels nor the coins change.
void GamePlayManager::GiveReward() {
    const int level = _PlayerPrefs::GetCurrentLevelNumber(_PlayerPrefs::GetMode());
    const Reward* reward = nullptr;
    for (const Reward& r : rewards)
        if (r.level == level) reward = &r;
    if (!reward) return;
    if (GamePlayReferences* refs = GamePlayReferences::Instance) {
        if (refs->rewardText) refs->rewardText->text = reward->rewardText;
        if (refs->totallRewardText) refs->totallRewardText->text = reward->totalText;
    }
    _PlayerPrefs::SetCoins(_PlayerPrefs::GetCoins() + reward->coins);
}

// The levelCompleted check comes first, so a call without a done task neither pays nor freezes
// time.
void GamePlayManager::LevelComplete() {
    if (!levelCompleted) return;
    Time::timeScale = 0;
    GiveReward();

    SoundController* sounds = SoundController::instance;
    if (sounds) sounds->GamePlayMusicOff();
    AudioListener::pause = true;
    if (On(_PlayerPrefs::GetVibration())) Device::Vibrate();
    if (sounds && On(_PlayerPrefs::GetSound())) {
        // The listener is already paused here, so the fanfare needs the exemption to be heard, and
        // so does the click on the panel's buttons.
        PlayThroughPause(sounds->levelCompleteSound);
        KeepThroughPause(sounds->normalBtnSound);
    }
    Timer::timerIsRunning = false;
    RatePrompt::Show();

    GamePlayReferences* refs = GamePlayReferences::Instance;
    int mode = _PlayerPrefs::GetMode();
    // With level 4 open, completing level 4 opens 5, while completing level 2 again leaves it at
    // 4. From level 10 on nothing more is opened and the last-level panel shows instead.
    if (currentLevel < 10) {
        // Replaying an older level pays again but opens nothing new.
        if (currentLevel == _PlayerPrefs::GetOpenLevelNumber(mode))
            _PlayerPrefs::SetOpenLevelNumber(mode, currentLevel + 1);
        if (refs) SetShown(refs->levelComplete);
    } else if (refs) {
        SetShown(refs->lastLevelComplete);
    }

    if (_PlayerPrefs::GetAds() == 0 && AdManagerPresent()) ShowInterstitial("LevelCompleted");
    ByteBrewAnalytics::Instance()->LevelCompleted(StoredModeName(), std::to_string(currentLevel));
    // The backup comes last so that it includes the coins and the newly opened level.
    if (SettingsStore* store = SettingsStore::TryActive()) store->Backup("a level's outcome");
}

void GamePlayManager::LevelFailed() { StartCoroutine(FailRoutine()); }

Routine GamePlayManager::FailRoutine() {
    // Waits in real time, so the delay stays 2 s even if the time scale changes or drops to 0
    // meanwhile.
    co_await Wait::Realtime(2);
    // The last task done (then water or a Finish during its cutscene) keeps
    // the failure panel away; after an earlier task the level is still on.
    const bool finished = levelCompleted && (!Level::instance || Level::levelComplete);
    if (!finished) {
        Timer::timerIsRunning = false;
        SoundController* sounds = SoundController::instance;
        if (sounds) sounds->GamePlayMusicOff();
        AudioListener::pause = true;
        if (On(_PlayerPrefs::GetSound())) {
            if (sounds) {
                PlayThroughPause(sounds->levelFailedSound);
                KeepThroughPause(sounds->normalBtnSound);
            }
            // A silenced phone stays still on failure.
            if (On(_PlayerPrefs::GetVibration())) Device::Vibrate();
        }
        // Failure leaves the time scale alone, unlike completion; the timer and the audio are what
        // stop.
        if (GamePlayReferences::Instance) SetShown(GamePlayReferences::Instance->levelFailed);
        if (_PlayerPrefs::GetCurrentBottle() == _PlayerPrefs::GetOpenBottles() && AdManagerPresent())
            HideCustomBanner();
    }
    ByteBrewAnalytics::Instance()->LevelFailed(StoredModeName(), std::to_string(currentLevel));
    // Adverts need both the manager and an "Ads" value of 0; once adverts are removed, the level
    // ends without one.
    if (AdManagerPresent() && _PlayerPrefs::GetAds() == 0) ShowInterstitial("LevelFailed");
}

}  // namespace sky
