#pragma once
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

class Animator;
class AudioSource;
class Button;
class Entity;
class ScrollRect;

// The level-selection screen of the two mission modes: ten levels, the
// locked ones marked, an open one started through the loading screen, and
// the level after the highest open one unlocked for a rewarded advert.
class LevelSelection final : public Component {
public:
    // The level last tapped, 1-based; kept for the run, it also names the advert.
    static inline int SelectedLevel = 0;
    static inline const ClassState classState{"LevelSelection", SelectedLevel};

    static constexpr int kLevels = 10;
    // A level button's children by position: the lock marker, then two
    // badges that go when an advert unlocks the level.
    static constexpr int kLockMarker = 0;
    static constexpr int kUnlockBadgeA = 2;
    static constexpr int kUnlockBadgeB = 3;

    std::vector<Button*> Levels;  // index 0 = level 1; ten expected
    ScrollRect* scrollRect = nullptr;
    Animator* animator = nullptr;
    Entity* LoadScreen = nullptr;  // the loading screen to the flight scene
    Entity* NoInternet = nullptr;
    Entity* WatchAd = nullptr;
    AudioSource* LevelSelectSound = nullptr;
    int OpenLevels = 1;  // "Level" + mode, as read at start and after an unlock

    void Start() override;
    void OnApplicationQuit() override;

    // Each level button passes its number 1..10.
    void LevelSelected(int i);
    // The WatchAd panel's confirm button.
    void ShowRewardedAd();
    void VideoRewardGiven();
    void RewardVideoFailed();
    void BackBtn();

    std::string TypeName() const override { return "LevelSelection"; }
    std::string DebugInfo() const override;

private:
    void LockLevels();
    void SetSettings();
    Routine Intro();
    Routine Delay();
    Routine SkipLevel();
};

}  // namespace sky
