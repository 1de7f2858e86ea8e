/*
 * Runs the mission menu on values kept in the settings store: the mission picked, missions
 * cleared, cash and one key per unlocked model. Awake preselects a mission and Start resets the
 * shop and the panels; the buttons then change the stored values and redraw from them. Starting a
 * mission opens the loading panel, waits, and loads the scene named by the stored mission. Sound
 * only flips two flags, and Update turns them into label, setting and volume.
 */
#include "game/menu/MenuManger.hpp"

#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/Menu1.hpp"
#include "game/menu/ModelWorth.hpp"

namespace sky {
namespace {

SettingsStore& Store() { return SettingsStore::Active(); }

void SetShown(Entity* e, bool shown) {
    if (e) e->SetActive(shown);
}

}  // namespace

void MenuManger::Awake() {
    // The next mission to play is preselected.
    Store().SetInt("MissionSelected", Store().GetInt("levelscleared", 0));
    // Invoke finds its target by this name, so Load_Level1 must use the same string.
    RegisterInvokable("level1load", [this] { level1load(); });
}

void MenuManger::Start() {
    // The first model is always unlocked.
    if (!Models.empty() && Models.front()) Store().SetInt(Models.front()->name, 1);
    // Matches Cur_Model, which begins at 0; the two then move together in Next_Model and
    // Prev_Model.
    Store().SetInt("GunSelected", 0);
    Length_Model = static_cast<int>(Models.size());
    async2.reset();
    // The load delay counts game time, so a time scale left at 0 would keep the mission from
    // loading.
    Time::timeScale = 1;
    ShowMenu(CurrentMenu);
    ShowOnly(GraphicArray, Store().GetInt("MissionSelected", 0));
    if (cashText) cashText->text = "CASH " + std::to_string(Store().GetInt("Cash", 0));
    const int cleared = Store().GetInt("levelscleared", 0);
    // A mission is locked while fewer were cleared than its index: with 2 cleared, indices 0 to 2
    // are open and 3 onwards show a padlock.
    for (int m = 0; m < static_cast<int>(missionLocks.size()); ++m) SetShown(missionLocks[static_cast<std::size_t>(m)], cleared < m);
}

void MenuManger::Update() {
    // Written every frame on purpose: the setting follows the label even when
    // something else changed the store or the overall volume meanwhile.
    if (sound_bool && txt_bool) {
        if (sound) {
            sound->text = "SOUND OFF";
            sound->color = Color{0, 0, 0, 1};
        }
        Store().SetInt("vol", 1);
        AudioListener::volume = 1;
    } else if (!sound_bool && !txt_bool) {
        if (sound) {
            sound->text = "SOUND ON";
            sound->color = Color{0, 0, 0, 0.3f};
        }
        Store().SetInt("vol", 0);
        AudioListener::volume = 0;
    }
}

void MenuManger::ShowOnly(const std::vector<Entity*>& entities, int index) {
    for (int i = 0; i < static_cast<int>(entities.size()); ++i) SetShown(entities[static_cast<std::size_t>(i)], i == index);
}

void MenuManger::Level_selected(int selected) {
    Store().SetInt("MissionSelected", selected);
    ShowOnly(GraphicArray, selected);
    const bool locked = Store().GetInt("levelscleared", 0) < selected;
    SetShown(AcceptBtn, !locked);
    SetShown(LockImage, locked);
}

void MenuManger::Load_Level1() {
    if (loading) loading->SetIsOpen(true);
    Invoke("level1load", kLoadDelay);
}

void MenuManger::level1load() {
    // Mission indices start at 0 and scene names at 1, so mission 4 loads "Level5". The selection
    // is read now, after the delay.
    async2 = SceneManager::LoadSceneAsync("Level" + std::to_string(Store().GetInt("MissionSelected", 0) + 1));
}

void MenuManger::Next_Model() {
    // Stops at the last model without wrapping; with 3 models Cur_Model ends at 2 and a further
    // tap only redraws it.
    if (Cur_Model < Length_Model - 1) {
        ++Cur_Model;
        const int gun = Store().GetInt("GunSelected", 0) + 1;
        Store().SetInt("GunSelected", gun);
        Log::Info("{}", gun);
    }
    ShowModel();
}

void MenuManger::Prev_Model() {
    if (Cur_Model > 0) {
        --Cur_Model;
        Store().SetInt("GunSelected", Store().GetInt("GunSelected", 0) - 1);
    }
    ShowModel();
}

void MenuManger::ShowModel() {
    if (Cur_Model < 0 || Cur_Model >= static_cast<int>(Models.size())) return;
    Entity* model = Models[static_cast<std::size_t>(Cur_Model)];
    if (!model) return;
    // The entity's name is the store key, and 1 means unlocked; renaming a model entity would lose
    // its unlock.
    if (Store().GetInt(model->name, 0) == 1) {
        SetShown(AcceptGun, true);
        SetShown(LockGun, false);
        if (WorthText) WorthText->text = "EQUIPPED";
    } else {
        auto* price = model->GetComponent<ModelWorth>();
        if (WorthText) WorthText->text = std::to_string(price ? price->Worth : 0);
        SetShown(AcceptGun, false);
        SetShown(LockGun, true);
    }
    ShowOnly(Models, Cur_Model);
}

void MenuManger::BuyBtn() {
    if (Cur_Model < 0 || Cur_Model >= static_cast<int>(Models.size()) || !Models[static_cast<std::size_t>(Cur_Model)])
        return;
    Entity* model = Models[static_cast<std::size_t>(Cur_Model)];
    auto* price = model->GetComponent<ModelWorth>();
    const int worth = price ? price->Worth : 0;
    // A model without a ModelWorth costs 0. Cash equal to the price is enough: 500 buys a model
    // worth 500, while 499 opens the store panel instead.
    if (Store().GetInt("Cash", 0) < worth) {
        SetShown(Model, false);
        if (StoreMenu) StoreMenu->SetIsOpen(true);
        return;
    }
    // The shop never takes the cash: nothing in the game earns it either.
    Store().SetInt(model->name, 1);
    SetShown(LockGun, false);
    SetShown(AcceptGun, true);
    if (WorthText) WorthText->text = "EQUIPPED";
}

void MenuManger::Sound() {
    sound_bool = !sound_bool;
    // Both flags must flip together, because Update acts only when they agree.
    txt_bool = !txt_bool;
}

void MenuManger::High_Quality() { QualitySettings::SetQualityLevel(2); }
void MenuManger::Med_Quality() { QualitySettings::SetQualityLevel(1); }
void MenuManger::Low_Quality() { QualitySettings::SetQualityLevel(0); }

void MenuManger::Quit() { Device::Quit(); }

void MenuManger::MoreApps() {
    if (!moreAppsUrl.empty()) Device::OpenURL(moreAppsUrl);
}

void MenuManger::ShowMenu(Menu1* menu) { Menu1::ShowMenu(CurrentMenu, menu); }
void MenuManger::Showothermenu(Menu1* menu) { Menu1::Showothermenu(CurrentMenu, menu); }

void MenuManger::othermenuopen(Menu1* menu) {
    if (menu) menu->SetIsOpen(true);
}

void MenuManger::OtherMenu(Menu1* othermenu) {
    if (othermenu) othermenu->SetIsOpen(false);
}

}  // namespace sky
