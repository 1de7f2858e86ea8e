#include "game/menu/LevelSelection.hpp"

#include <fmt/format.h>

#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "services/AnalyticsService.hpp"

namespace sky {

namespace {

// The intro animation of the list runs this long before the list scrolls.
constexpr double kIntroSeconds = 3;
// Long enough for the choice sound to be heard before the loading screen covers it.
constexpr double kLoadDelaySeconds = 0.3;

Entity* Child(Button* button, int index) {
    if (!button) return nullptr;
    Transform& t = button->transform();
    if (index >= t.childCount()) return nullptr;
    return &t.GetChild(index)->entity();
}

}  // namespace

void LevelSelection::Start() {
    OpenLevels = _PlayerPrefs::GetOpenLevelNumber(_PlayerPrefs::GetMode());
    LockLevels();
    SetSettings();
    StartCoroutine(Intro());
}

Routine LevelSelection::Intro() {
    if (scrollRect) scrollRect->SetEnabled(false);
    co_await Wait::Seconds(kIntroSeconds);
    if (scrollRect) scrollRect->SetEnabled(true);
    if (animator) animator->SetEnabled(false);
}

void LevelSelection::LockLevels() {
    if (static_cast<int>(Levels.size()) < kLevels)
        Log::Warning("LevelSelection on '{}': {} level buttons, the screen expects {}", entity().Path(), Levels.size(),
                     kLevels);
    // Markers start hidden and are only ever shown here: a level opened by an
    // advert keeps its marker until the screen is entered again.
    for (int index = OpenLevels < 0 ? 0 : OpenLevels; index < kLevels && index < static_cast<int>(Levels.size());
         ++index)
        if (Entity* marker = Child(Levels[static_cast<std::size_t>(index)], kLockMarker)) marker->SetActive(true);
}

void LevelSelection::SetSettings() {
    const float sound = _PlayerPrefs::GetSound();
    // 0 is not a value of the slider: a store holding it is repaired to on.
    if (sound == 0.0f) {
        _PlayerPrefs::SetSound(2.0f);
        return;
    }
    AudioListener::pause = sound != 2.0f;
}

void LevelSelection::LevelSelected(int i) {
    SelectedLevel = i;
    const int mode = _PlayerPrefs::GetMode();
    // Stored even for a locked level, so the advert offer knows which one.
    _PlayerPrefs::SetCurrentLevelNumber(mode, i);
    if (_PlayerPrefs::GetVibration() == 2.0f) Device::Vibrate();
    if (i <= OpenLevels || i == 1) {
        if (LevelSelectSound) LevelSelectSound->Play();
        StartCoroutine(Delay());
    }
}

Routine LevelSelection::Delay() {
    co_await Wait::Seconds(kLoadDelaySeconds);
    if (LoadScreen) LoadScreen->SetActive(true);
}

void LevelSelection::ShowRewardedAd() {
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
        if (NoInternet) NoInternet->SetActive(true);
        return;
    }
    Handle<LevelSelection> self(this);
    MobAdsNetwork::Instance()->ShowRewardedAd(
        [self] {
            if (self) self->VideoRewardGiven();
        },
        [self] {
            if (self) self->RewardVideoFailed();
        },
        "Rewarded_LevelUnlock_" + std::to_string(SelectedLevel));
}

void LevelSelection::RewardVideoFailed() {
    if (NoInternet) NoInternet->SetActive(true);
}

void LevelSelection::VideoRewardGiven() { StartCoroutine(SkipLevel()); }

Routine LevelSelection::SkipLevel() {
    co_await Wait::EndOfFrame();
    if (WatchAd) WatchAd->SetActive(false);
    const int mode = _PlayerPrefs::GetMode();
    // Only the level right after the open ones can be bought with an advert.
    if (_PlayerPrefs::GetOpenLevelNumber(mode) + 1 == SelectedLevel) {
        _PlayerPrefs::SetOpenLevelNumber(mode, SelectedLevel);
        const int index = SelectedLevel - 1;
        if (index >= 0 && index < static_cast<int>(Levels.size())) {
            Button* button = Levels[static_cast<std::size_t>(index)];
            if (Entity* badge = Child(button, kUnlockBadgeA)) badge->SetActive(false);
            if (Entity* badge = Child(button, kUnlockBadgeB)) badge->SetActive(false);
        }
    }
    OpenLevels = _PlayerPrefs::GetOpenLevelNumber(mode);
    LockLevels();
}

void LevelSelection::BackBtn() { SceneManager::LoadScene("ModeSelection"); }

void LevelSelection::OnApplicationQuit() {
    AnalyticsService::SendCustom("ApplicationQuit_" + SceneManager::GetActiveScene().name);
}

std::string LevelSelection::DebugInfo() const {
    return fmt::format("open {} selected {}", OpenLevels, SelectedLevel);
}

}  // namespace sky
