/*
 * Builds the flying scene from the stored choices. Awake settles the level and plane numbers,
 * switches on the matching entities, puts the plane at its start point and points the camera and
 * the radar at it. Start then runs the story panel, and when that routine ends the music entity is
 * destroyed and the control tower begins. Lookups by number go through At, so a missing entry is
 * logged and its own step skipped while the rest of the setup goes on.
 */
#include "game/level/GamePlayReferences.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/level/ControlTower.hpp"
#include "game/level/Level.hpp"
#include "game/tutorial/BookReadingScript.hpp"
#include "services/RadarMap.hpp"

namespace sky {

namespace {

void SetShown(Entity* e, bool shown) {
    if (e) e->SetActive(shown);
}

// Numbers are 1-based: with three entries, 3 reads index 2, while 0 and 4 are logged and give
// null, as does an unset slot.
template <class T>
T* At(const std::vector<T*>& list, int number, const char* what, const std::string& owner) {
    if (number < 1 || number > static_cast<int>(list.size()) || !list[number - 1]) {
        Log::Error("GamePlayReferences on '{}': {} {} has no entry (the list holds {})", owner, what, number,
                   list.size());
        return nullptr;
    }
    return list[number - 1];
}

}  // namespace

Vector3 GamePlayReferences::SetPosition(int /*playerNo*/) {
    Transform* start = At(startPos, selectedLevel, "start point for level", entity().Path());
    return start ? start->position() : Vector3{};
}

void GamePlayReferences::InappPurchase(int inappID) {
    if (inappID == 1 || inappID == 2) {
        _PlayerPrefs::SetAds();
        if (SettingsStore* store = SettingsStore::TryActive()) store->Save();
        CheckInApps();
    } else {
        Log::Info("Default");
    }
}

void GamePlayReferences::CheckInApps() {
    // The level scene shows no advert switch of its own, so there is nothing to hide.
    if (_PlayerPrefs::GetAds() == 1) _PlayerPrefs::SetAds();
}

void GamePlayReferences::Awake() {
    if (bookReadingScript) bookReadingScript->Story = taskText;
    Instance = this;

    if (selectedLevel == 0) selectedLevel = _PlayerPrefs::GetCurrentLevelNumber(_PlayerPrefs::GetMode());
    // Numbers above ten have a start point but no content of their own.
    if (selectedLevel <= 10) SetShown(At(levels, selectedLevel, "level", entity().Path()), true);

    if (selectedPlayer == 0) selectedPlayer = _PlayerPrefs::GetPlayer();
    Entity* plane = At(players, selectedPlayer, "plane", entity().Path());
    Transform* start = At(startPos, selectedLevel, "start point for level", entity().Path());
    if (plane) {
        // The plane is moved before it is activated, so whatever runs on activation already finds
        // it at the start point.
        if (start) plane->transform().SetPositionAndRotation(SetPosition(selectedPlayer), start->rotation());
        plane->SetActive(true);
    }

    if (smoothCameraFollow) {
        smoothCameraFollow->fadeImage = fadeImage;
        // Level::instance is looked up when the callback runs, not here, so it does not matter
        // whether the level has woken yet.
        smoothCameraFollow->viewpointDone = [] {
            if (Level::instance) Level::instance->taskComplete();
        };
    }
    if (smoothCameraFollow && plane) {
        smoothCameraFollow->target = &plane->transform();
        if (start) smoothCameraFollow->transform().SetPosition(start->position());
    }
    if (plane) RadarMap::SetTarget(&plane->transform());
}

void GamePlayReferences::Start() { StartCoroutine(StoryPanelRoutine()); }

void GamePlayReferences::OnDestroy() {
    // Only the current holder clears the pointer; a newer instance that has already taken it over
    // is left in place.
    if (Instance == this) Instance = nullptr;
}

Routine GamePlayReferences::StoryPanelRoutine() {
    SetShown(okButton, false);
    SetShown(storyPanel, true);
    co_await Wait::Seconds(3);
    // For the first three seconds the story stands without its OK button.
    SetShown(okButton, true);
    co_await Wait::Seconds(7);
    // The tower starts ten seconds in even when the player closed the story early.
    if (BGMLoop::BGM) Destroy(&BGMLoop::BGM->entity());
    SetShown(storyPanel, false);
    if (ControlTower::Instance) ControlTower::Instance->SartShowInst();
}

}  // namespace sky
