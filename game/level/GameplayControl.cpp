/*
 * Runs the countdown and the win and lose rules of a mission. Start resets the class-wide state
 * and lets time run, Update counts a timed level down, and the aircraft's events or the expired
 * clock lead to CallLevelClear or CallGameOver. The first of these to pass its checks latches its
 * flag and shuts the other out, then a coroutine waits, silences the level sounds and slows time
 * to kFrozen. Pause and Resume work on the same time scale and sound signals.
 */
#include "game/level/GameplayControl.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/_PlayerPrefs.hpp"

namespace sky {
namespace {

constexpr const char* kMenuScene = "Menu";
constexpr const char* kDestination = "Airport2";
// The last mission has no next one to open.
constexpr int kMissionsThatOpenAnother = 29;

int StoredInt(const char* key) {
    SettingsStore* store = SettingsStore::TryActive();
    return store ? store->GetInt(key, 0) : 0;
}

void StoreInt(const char* key, int value) {
    if (SettingsStore* store = SettingsStore::TryActive()) store->SetInt(key, value);
}

}  // namespace

std::string GameplayControl::ClockText(float seconds) {
    // Truncated toward zero, like the countdown always showed it: 65 is 01:05, 5.5 is 00:05.
    const int minutes = static_cast<int>(seconds / 60);
    const int secs = static_cast<int>(std::fmod(seconds, 60.0f));
    // Minutes are not wrapped into hours: 3600 seconds reads 60:00.
    return fmt::format("{:02}:{:02}", minutes, secs);
}

void GameplayControl::Awake() {
    myAudio = GetComponent<AudioSource>();
    // Invoke finds its target by these names, so they must match the strings passed in Start and
    // CloseObjective.
    RegisterInvokable("OpenObjective", [this] { OpenObjective(); });
    RegisterInvokable("DisableObjective", [this] { DisableObjective(); });
}

void GameplayControl::OnEnable() {
    if (levelClearEvent) clearId_ = levelClearEvent->AddListener([this](float d) { CallLevelClear(d); });
    if (gameOverEvent) overId_ = gameOverEvent->AddListener([this](float d) { CallGameOver(d); });
}

void GameplayControl::OnDisable() {
    if (levelClearEvent && clearId_ >= 0) levelClearEvent->RemoveListener(clearId_);
    if (gameOverEvent && overId_ >= 0) gameOverEvent->RemoveListener(overId_);
    // -1 means not subscribed, so a second disable removes nothing.
    clearId_ = overId_ = -1;
}

void GameplayControl::Start() {
    clear_ads = pause_ads = gameover_ads = true;
    for (const char* key : {"adss_gameover", "adss_clear", "adss_pause", "ShowInterstitial"}) StoreInt(key, 0);
    // Static members outlive the scene, so the counts and flags of the last mission have to be put
    // back here.
    rings = numberOfRings;
    levelClear = gameOver = false;
    stopTimer = false;
    // The last mission may have left time at kFrozen, and this one would then start almost still.
    Time::timeScale = 1;
    airportID.clear();
    Invoke("OpenObjective", objectiveDelay);
}

void GameplayControl::Update() {
    if (gameOver && gameover_ads) gameover_ads = false;
    if (levelClear && clear_ads) clear_ads = false;
    if (!timedLevel || levelClear || gameOver || stopTimer) return;
    timer -= Time::deltaTime;
    if (timer <= 0) {
        // Clamped so the label cannot go below zero. CallGameOver latches gameOver, so from the
        // next frame the early return above keeps the countdown from running on.
        timer = 0;
        CallGameOver(1);
    }
    // Written in the frame that runs out too, so the player sees 00:00.
    if (timerText) timerText->text = ClockText(timer);
}

void GameplayControl::CallGameOver(float delay) {
    if (gameOver || levelClear) return;
    gameOver = true;
    StartCoroutine(GameOverAfter(delay));
}

Routine GameplayControl::GameOverAfter(float delay) {
    co_await Wait::Seconds(delay);
    stopLevelSounds.Invoke();
    Time::timeScale = kFrozen;
}

void GameplayControl::CallLevelClear(float delay) {
    if (gameOver || levelClear) return;
    if (rescueLevel) {
        // Nothing is latched while rings remain, so a later event can still clear the mission.
        if (rings != 0) return;
        levelClear = true;
    } else {
        if (rings != 0 || airportID != kDestination) return;
        levelClear = true;
        // The latch set just above lets this run once per mission: a stored 200 becomes 300.
        // Rescue levels add no score.
        StoreInt("LevelScore", StoredInt("LevelScore") + 100);
    }
    StartCoroutine(LevelClearAfter(delay));
}

Routine GameplayControl::LevelClearAfter(float delay) {
    co_await Wait::Seconds(delay);
    stopLevelSounds.Invoke();
    const std::string& scene = SceneManager::GetActiveScene().name;
    // Progress only goes up. In scene Level4 a stored 2 becomes 4, while a stored 6 stays, so
    // replaying an early mission does not close later ones.
    for (int i = 1; i <= kMissionsThatOpenAnother; ++i)
        if (scene == "Level" + std::to_string(i) && StoredInt("levelscleared") < i) StoreInt("levelscleared", i);
    Time::timeScale = kFrozen;
}

void GameplayControl::Click() {
    if (myAudio && clickSFX) myAudio->PlayOneShot(clickSFX);
}

void GameplayControl::Pause() {
    if (pause_ads) {
        Log::Info("Pause is here");
        pause_ads = false;
    }
    Click();
    Time::timeScale = kFrozen;
    stopLevelSounds.Invoke();
}

void GameplayControl::Resume() {
    pause_ads = true;
    Click();
    Time::timeScale = 1;
    resumeLevelSounds.Invoke();
}

void GameplayControl::Restart() {
    Click();
    SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().buildIndex);
}

void GameplayControl::Continue() {
    Click();
    SceneManager::LoadSceneAsync(kMenuScene);
}

void GameplayControl::MainMenu() {
    StoreInt("MenuAds", 1);
    Log::Info("Menu is here");
    Click();
    SceneManager::LoadSceneAsync(kMenuScene);
}

void GameplayControl::Reload() { SceneManager::LoadScene(0); }

void GameplayControl::ChangePlayer(int no) {
    if (!SettingsStore::TryActive()) return;
    int player = _PlayerPrefs::GetPlayer() + no;
    // The result is held to 1..10: one step up from 10 stays at 10, and one step down from 1 gives
    // 0, which goes back to 1.
    if (player > 10) player = 10;
    if (player <= 0) player = 1;
    _PlayerPrefs::SetPlayer(player);
}

void GameplayControl::ChangeLevel(int) {}

void GameplayControl::OpenObjective() {}

void GameplayControl::CloseObjective() {
    if (missionObjectiveAnim) missionObjectiveAnim->SetBool("On", false);
    // The entity stays active for another second, which gives the animator time to react to the
    // bool before it is switched off.
    Invoke("DisableObjective", 1);
}

void GameplayControl::DisableObjective() {
    if (missionObjective) missionObjective->SetActive(false);
}

std::string GameplayControl::DebugInfo() const {
    return fmt::format("rings {} airport \"{}\" timer {:.1f}{}{}", rings, airportID, timer, levelClear ? " clear" : "",
                       gameOver ? " over" : "");
}

}  // namespace sky
