/*
 * Connects the main menu's buttons and sliders to the stored settings, the audio and the panels.
 * Start accepts the policy, loads the settings into sliders and volumes, hides the remove-adverts
 * button if adverts are already off and shows a pending store notice. After that each slider
 * handler writes its own setting, and the two volume sliders apply it at once. Button handlers
 * play a sound, then switch a panel or hand over to the device, adverts or analytics. Panels,
 * sliders and sounds are checked for null before use.
 */
#include "game/menu/MenuButtons.hpp"

#include <algorithm>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/_PlayerPrefs.hpp"

namespace sky {
namespace {

// A volume from a setting on the 1..2 scale; a stray stored value never
// makes a negative or an over-full volume.
float VolumeOf(float setting) { return std::clamp(setting - 1.0f, 0.0f, 1.0f); }

bool Shown(const Entity* e) { return e && e->activeSelf(); }

void SaveStore() {
    if (SettingsStore* store = SettingsStore::TryActive()) store->Save();
}

}  // namespace

void MenuButtons::Click() {
    if (NormalSounds) NormalSounds->Play();
}

void MenuButtons::Start() {
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    // The policy counts as accepted on entering the menu: the panel opens
    // only when the player asks for it.
    _PlayerPrefs::SetPolicy(1);
    // Saved at once, so the acceptance does not wait for a later save.
    SaveStore();
    if (PrivPolicy) PrivPolicy->SetActive(false);
    SetSettings();
    CheckInApps();

    if (SettingsStore* store = SettingsStore::TryActive()) {
        const std::string notice = store->TakeNotice();
        if (!notice.empty() && noticePanel) {
            if (noticeText) noticeText->text = notice;
            noticePanel->SetActive(true);
        }
    }
}

void MenuButtons::SetSettings() {
    // The sliders never write 0; a stored 0 is a broken setting, put back to
    // on, as the level selection does for the sound.
    if (SettingsStore::Active().HasKey("Sound") && _PlayerPrefs::GetSound() == 0.0f) {
        Log::Warning("MenuButtons: the stored \"Sound\" was 0; set back to 2 (on)");
        _PlayerPrefs::SetSound(2.0f);
    }
    const float music = _PlayerPrefs::GetMusic();
    // Set without notifying, so that filling the slider does not run its change handler and write
    // the setting back.
    if (musicSlider) musicSlider->SetValueWithoutNotify(music);
    if (BGMLoop::BGM && BGMLoop::BGM->music) BGMLoop::BGM->music->volume = VolumeOf(music);

    const float sound = _PlayerPrefs::GetSound();
    if (soundSlider) soundSlider->SetValueWithoutNotify(sound);
    ApplySound(sound);

    if (vibSlider) vibSlider->SetValueWithoutNotify(_PlayerPrefs::GetVibration());
}

void MenuButtons::ApplySound(float value) {
    // Settings run from 1 to 2, and only exactly 1 pauses the listener. A setting of 1 gives
    // volume 0 and a pause, 1.5 gives volume 0.5 and 2 gives full volume, both unpaused.
    AudioListener::pause = value - 1.0f == 0.0f;
    if (NormalSounds) NormalSounds->volume = VolumeOf(value);
    if (playBtn) playBtn->volume = VolumeOf(value);
}

void MenuButtons::CheckInApps() {
    if (_PlayerPrefs::GetAds() == 1 && removeAds) removeAds->SetActive(false);
}

void MenuButtons::Play() {
    // Written before the loading screen is shown, because mode selection reads its back target
    // when it starts.
    if (backScene) *backScene = "MainMenu";
    if (playBtn) playBtn->Play();
    if (loadScreen) loadScreen->SetActive(true);
    ByteBrewAnalytics::Instance()->PlayBtnPress();
}

void MenuButtons::PlaneSelection() {
    Click();
    StartCoroutine(DelayPlaneSelection());
}

Routine MenuButtons::DelayPlaneSelection() {
    // Leaves a second between the tap and the loading screen, which opens plane selection once
    // shown.
    co_await Wait::Realtime(1);
    if (planeLoadingScreen) planeLoadingScreen->SetActive(true);
}

void MenuButtons::showSettings() {
    Click();
    if (SettingsPanel) SettingsPanel->SetActive(true);
}

void MenuButtons::closeSettings() {
    Click();
    if (SettingsPanel) SettingsPanel->SetActive(false);
}

void MenuButtons::privClicked() {
    Click();
    if (PrivPolicy) PrivPolicy->SetActive(true);
}

void MenuButtons::PrivAccepted() {
    Click();
    _PlayerPrefs::SetPolicy(1);
    SaveStore();
    if (PrivPolicy) PrivPolicy->SetActive(false);
    StartCoroutine(ShowBanner());
}

Routine MenuButtons::ShowBanner() {
    co_await Wait::Seconds(1);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance) {
        // Read after the wait, so adverts removed during that second hide the banner instead of
        // showing it.
        if (_PlayerPrefs::GetAds() == 1) ads->HideBanner();
        else ads->ShowBanner();
    }
}

void MenuButtons::VisitWeb() {
    Click();
    Device::OpenURL(privacyUrl);
}

void MenuButtons::Rate() {
    Click();
    if (MobAdsNetwork* ads = MobAdsNetwork::instance) ads->RateUs();
    ByteBrewAnalytics::Instance()->RateUs("MainMenu");
}

void MenuButtons::dontExit() {
    Click();
    if (ExitPanel) ExitPanel->SetActive(false);
}

void MenuButtons::Exit() {
    Click();
    Device::Quit();
}

void MenuButtons::NoticeOk() {
    Click();
    if (noticePanel) noticePanel->SetActive(false);
}

void MenuButtons::ChangeSound() {
    if (!soundSlider) return;
    const float value = soundSlider->value();
    _PlayerPrefs::SetSound(value);
    ApplySound(value);
}

void MenuButtons::ChangeMusic() {
    if (!musicSlider) return;
    const float value = musicSlider->value();
    _PlayerPrefs::SetMusic(value);
    if (BGMLoop::BGM && BGMLoop::BGM->music) BGMLoop::BGM->music->volume = VolumeOf(value);
}

void MenuButtons::ChangeVib() {
    if (!vibSlider) return;
    const float value = vibSlider->value();
    // The device buzzes only at the exact value 1, as a sample of the setting; other values are
    // just stored.
    if (value == 1.0f) Device::Vibrate();
    _PlayerPrefs::SetVibration(value);
}

void MenuButtons::InappPurchase(int inappID) {
    switch (inappID) {
        // Both ids do the same: the flag is set, then saved, and CheckInApps reads it back to hide
        // the button, so the order matters. Any other id is logged and changes nothing.
        case 1:
        case 2:
            _PlayerPrefs::SetAds();
            SaveStore();
            CheckInApps();
            break;
        default:
            Log::Info("Default");
            break;
    }
}

void MenuButtons::Update() {
    // The Back key opens the exit confirmation only over the bare menu; with
    // a panel open it belongs to that panel.
    if (Shown(PrivPolicy) || Shown(SettingsPanel) || Shown(noticePanel)) return;
    // One open panel in the list is enough to leave the key alone. The exit panel has no test of
    // its own; Escape with it already open just sets it active once more.
    for (const Entity* panel : otherPanels)
        if (Shown(panel)) return;
    if (Input::GetKeyDown(KeyCode::Escape) && ExitPanel) ExitPanel->SetActive(true);
}

void MenuButtons::OnApplicationQuit() { ByteBrewAnalytics::Instance()->ApplicationQuit("MainMenu"); }

}  // namespace sky
