#include "game/menu/ModeSelection.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "game/core/Mode.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/startup/LoadScreen.hpp"

namespace sky {

namespace {

// The enumerator's name; a number the enumeration does not know goes out as its digits.
std::string ModeText(int mode) {
    if (mode >= 1 && mode <= 3) return ModeName(static_cast<Mode>(mode));
    return std::to_string(mode);
}

}  // namespace

void ModeSelection::Start() {
    if (backLoading) backLoading->sceneToLoad = backScene;
}

void ModeSelection::ModeSelected(int selectedMode) {
    _PlayerPrefs::SetMode(selectedMode);
    if (normalButtonSound) normalButtonSound->Play();
    // Free flight has no levels to pick from.
    Entity* screen = selectedMode == 3 ? freeModeloadingScreen : levelsloadingScreen;
    if (screen) screen->SetActive(true);
    ByteBrewAnalytics::Instance()->ExtraCustomEvent("ModeSelected_" + ModeText(selectedMode));
}

void ModeSelection::BackButton() {
    if (normalButtonSound) normalButtonSound->Play();
    // The back button always leads home; only backLoading follows backScene.
    SceneManager::LoadScene(1);
}

void ModeSelection::OnApplicationQuit() { ByteBrewAnalytics::Instance()->ApplicationQuit("ModeSelection"); }

}  // namespace sky
