#include "game/menu/gamplaymanager.hpp"

#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/menu/GameManager.hpp"
#include "game/menu/Menu1.hpp"

namespace sky {
namespace {

// "vol" is written by the mission menu's sound toggle. A mission opened
// straight from the command line has never seen that menu; it reads as on,
// or a pause (which mutes) would leave the rest of the run silent.
bool SoundOn() { return SettingsStore::Active().GetInt("vol", 1) == 1; }

void Close(Menu1* menu) {
    if (menu) menu->SetIsOpen(false);
}

void Open(Menu1* menu) {
    if (menu) menu->SetIsOpen(true);
}

}  // namespace

void gamplaymanager::Awake() {
    RegisterInvokable("loadlevel", [this] { loadlevel(); });
    RegisterInvokable("loadnextlevel", [this] { loadnextlevel(); });
    RegisterInvokable("levelMenu", [this] { levelMenu(); });
}

void gamplaymanager::Start() {
    async1.reset();
    Close(loadingmenu);
    Time::timeScale = 1;
    ShowMenu(CurrentMenu);
    if (nextButton && !HasNextMission()) nextButton->SetActive(false);
}

bool gamplaymanager::HasNextMission() {
    const Scene& scene = SceneManager::GetActiveScene();
    const std::string prefix = "Level";
    if (scene.name.rfind(prefix, 0) != 0) return false;
    const std::string number = scene.name.substr(prefix.size());
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 3) return false;
    return SceneManager::NameOf(scene.buildIndex + 1) == prefix + std::to_string(std::stoi(number) + 1);
}

// What replay and next share: the loading panel over the closing one, the
// sound back, time running again so the delayed load comes.
void gamplaymanager::Leave(Menu1* current_menu) {
    GameManager::GamePaused = false;
    GameManager::LevelCleared = false;
    Open(loadingmenu);
    Close(current_menu);
    if (SoundOn()) AudioListener::volume = 1;
    Time::timeScale = 1;
}

void gamplaymanager::Replay(Menu1* current_menu) {
    Leave(current_menu);
    Invoke("loadlevel", kLoadDelay);
}

void gamplaymanager::Next(Menu1* current_menu) {
    // The last mission has no next one; the build's next scene is no mission.
    if (!HasNextMission()) return;
    Leave(current_menu);
    Invoke("loadnextlevel", kLoadDelay);
}

void gamplaymanager::Resume(Menu1* current_menu) {
    Open(gamplaymenu);
    Close(current_menu);
    if (SoundOn()) AudioListener::volume = 1;
    GameManager::GamePaused = false;
    GameManager::PauseOnce = true;
    Time::timeScale = 1;
}

void gamplaymanager::Mainmenu(Menu1* current_menu) {
    SettingsStore::Active().SetInt("MenuAds", 1);
    GameManager::GamePaused = false;
    GameManager::LevelCleared = false;
    Time::timeScale = 1;
    Open(loadingmenu);
    Close(current_menu);
    Invoke("levelMenu", kLoadDelay);
}

void gamplaymanager::MoreApps() {
    if (!moreAppsUrl.empty()) Device::OpenURL(moreAppsUrl);
}

void gamplaymanager::loadlevel() { async1 = SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().buildIndex); }

void gamplaymanager::loadnextlevel() {
    async1 = SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().buildIndex + 1);
}

void gamplaymanager::levelMenu() { async1 = SceneManager::LoadSceneAsync(1); }

void gamplaymanager::ShowMenu(Menu1* menu) { Menu1::ShowMenu(CurrentMenu, menu); }
void gamplaymanager::Showothermenu(Menu1* menu) { Menu1::Showothermenu(CurrentMenu, menu); }
void gamplaymanager::OtherMenu(Menu1* othermenu) { Close(othermenu); }
void gamplaymanager::OtherMenuopen(Menu1* othermenu) { Open(othermenu); }

}  // namespace sky
