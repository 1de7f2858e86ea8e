#include "game/menu/machineSelection.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Scrollbar.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "game/core/ManageCoins.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/menu/ModeSelection.hpp"

namespace sky {

namespace {

void Play(AudioSource* sound) {
    if (sound) sound->Play();
}

void SetShown(Entity* e, bool on) {
    if (e) e->SetActive(on);
}

template <class T>
T* At(const std::vector<T*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

bool machineSelection::IsUnlocked(int c) { return c == 0 || _PlayerPrefs::GetPlayer(c) != 0; }

void machineSelection::Start() {
    if (scrollRect) scrollBar = scrollRect->verticalScrollbar;
    count = _PlayerPrefs::GetPlayer();
    const int planes = static_cast<int>(machines.size());
    // A stored choice the shop does not have (a broken save, a plane taken
    // out of the game) would show nothing and index past the lists: show the
    // nearest plane there is instead.
    if (planes > 0 && (count < 1 || count > planes)) {
        Log::Warning("PlaneSelection: the stored plane {} is not one of the {} planes, showing plane {}", count, planes,
                     std::clamp(count, 1, planes));
        count = std::clamp(count, 1, planes);
    }
    Show(false);
    _PlayerPrefs::SetPlayer(count);
}

void machineSelection::Show(bool stepped) {
    if (scrollBar) scrollBar->SetValue(static_cast<float>(count - 5) / -5.0f);
    StartCoroutine(wait(count - 1));
    for (Entity* m : machines) SetShown(m, false);
    if (stepped)
        for (Image* sheet : infoPanel)
            if (sheet) sheet->SetEnabled(false);
    const int c = count - 1;
    Entity* model = At(machines, c);
    SetShown(model, true);
    if (Image* sheet = At(infoPanel, c)) {
        sheet->SetEnabled(true);
        sheet->entity().SetActive(true);
    }
    SetShown(camera, true);
    if (machineName && model) machineName->text = model->name;
    manageLock(c);
    // The price is written on every showing, the first too: a locked plane
    // shown first must not carry the scene's placeholder price.
    if (machinePrice && c >= 0 && c < static_cast<int>(machinePrices.size()))
        machinePrice->text = std::to_string(machinePrices[static_cast<std::size_t>(c)]);
}

Routine machineSelection::wait(int c) {
    if (nextBtn) nextBtn->interactable = false;
    if (prevBtn) prevBtn->interactable = false;
    // One frame with both arrows off: a second tap in the same frame is ignored.
    co_await Wait::Seconds(0);
    const int last = static_cast<int>(machines.size()) - 1;
    if (c <= 0) {
        if (prevBtn) prevBtn->interactable = false;
        if (nextBtn) nextBtn->interactable = last > 0;
    } else {
        if (prevBtn) prevBtn->interactable = true;
        if (nextBtn) nextBtn->interactable = c < last;
    }
}

void machineSelection::manageLock(int c) {
    const bool open = IsUnlocked(c);
    if (playBtn) playBtn->interactable = open;
    SetShown(locked, !open);
}

void machineSelection::next() {
    Play(clickSound);
    if (count >= static_cast<int>(machines.size())) return;  // past the last plane there is none
    if (Image* sheet = At(infoPanel, count - 1)) sheet->entity().SetActive(false);
    ++count;
    Show(true);
}

void machineSelection::prev() {
    Play(arrowButton);
    if (count <= 1) return;
    if (Image* sheet = At(infoPanel, count - 1)) sheet->entity().SetActive(false);
    --count;
    Show(true);
}

void machineSelection::BuyRobot() {
    Play(clickSound);
    const int c = count - 1;
    if (c < 0 || c >= static_cast<int>(machinePrices.size())) return;
    // The buy button hides with the lock, but a second press that still gets
    // here (a double tap, a script) must not take the price again.
    if (IsUnlocked(c)) return;
    if (!ManageCoins::instance) {
        Log::Warning("PlaneSelection: no coin wallet on the screen, plane {} cannot be bought", count);
        return;
    }
    if (!ManageCoins::instance->Purchase(machinePrices[static_cast<std::size_t>(c)])) {
        SetShown(notEnoughCoins, true);
        return;
    }
    UnlockMachine();
    SetShown(buyPanel, false);
    SetShown(congratsPanel, true);
    ByteBrewAnalytics::Instance()->ExtraCustomEvent("Plane_Unlocked_" + std::to_string(count));
}

void machineSelection::UnlockMachine() {
    _PlayerPrefs::SetPlayer(count);
    _PlayerPrefs::SetPlayer(count - 1, 1);
    manageLock(count - 1);
}

void machineSelection::play() {
    // The play button is off over a locked plane; a press that still gets
    // here (a script, a stale key) must not choose a plane nobody bought.
    if (!IsUnlocked(count - 1)) return;
    ModeSelection::backScene = "PlaneSelection";
    _PlayerPrefs::SetPlayer(count);
    Play(playBtnSound);
    SetShown(loadScreen, true);
    ByteBrewAnalytics::Instance()->ExtraCustomEvent("Plane_Selected_" + std::to_string(count));
}

void machineSelection::backBtn() {
    Play(clickSound);
    SceneManager::LoadScene(1);
}

void machineSelection::ShowDropDown(Entity* panel) {
    if (panel) panel->SetActive(!panel->activeSelf());
}

void machineSelection::showRewardedAd() {
    Play(clickSound);
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
        SetShown(noInternet, true);
        return;
    }
    Handle<machineSelection> self(this);
    MobAdsNetwork::Instance()->ShowRewardedAd(
        [self] {
            if (self) self->rewardGiven();
        },
        [self] {
            if (self) self->rewardFailed();
        },
        "RewardedCoins_PlaneSelection");
}

// This screen's own advert pays nothing; the coin offer goes through the wallet.
void machineSelection::rewardGiven() {}

void machineSelection::rewardFailed() { SetShown(noInternet, true); }

void machineSelection::OnApplicationQuit() { ByteBrewAnalytics::Instance()->ApplicationQuit("PlaneSelection"); }

std::string machineSelection::DebugInfo() const {
    return fmt::format("plane {} of {}", count, machines.size());
}

}  // namespace sky
