#pragma once
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class Button;
class Entity;

// The level's buttons: pause and resume, menu, restart, next level, the
// story's OK, the cutscene skip, the rating answers and the double-reward
// offer with its no-internet dialog. The scene binds its buttons to these
// handlers; the game's code calls none of them. When the scene starts it
// also plays the opening cutscene, once per install, before handing the
// controls over.
class GamePlayBtns : public Component {
public:
    static inline GamePlayBtns* instance = nullptr;
    static inline const ClassState classState{"GamePlayBtns", instance};

    int selectedMode = 0;               // editor-set; 0 takes the stored mode
    std::vector<Entity*> modes;         // element m-1 for mode m, shown after the opening
    Entity* controls = nullptr;
    Entity* miniMap = nullptr;
    Entity* startCutScene = nullptr;    // optional: the opening cutscene
    Entity* fadeImage = nullptr;
    Entity* mainCamera = nullptr;

    void Pause();
    void Resume();
    void Menu();
    void Restart();
    void NextLevel();
    void DestOk();
    void SkipButton();
    void RateUs();
    void RateLater();
    void WatchAdConfirm(Button* rewardBtn);
    void ShowRewardedAd();
    void VideoRewardGiven();
    void RewardVideoFailed();
    void NoInternetOk();
    void GiveReward();
    // Bound to the controls' unused events.
    void Reset() {}
    void InputPressed() {}
    void InputReleased() {}
    void HandBrakePressed() {}
    void HandBrakeReleased() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    std::string TypeName() const override { return "GamePlayBtns"; }

private:
    Routine OpeningRoutine();
    Routine RewardRoutine();
};

}  // namespace sky
