#pragma once
#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class Entity;
class Text;

// The level clock of the task levels: one remaining time and one switch for
// the whole scene.
class Timer : public Component {
public:
    static inline float timeRemaining = 0;
    static inline bool timerIsRunning = false;
    static inline const ClassState classState =
        ClassState("Timer", timeRemaining, timerIsRunning).AtSceneLoad(timerIsRunning);

    Text* timeText = nullptr;
    Entity* levelFailed = nullptr;
    Entity* WatchAd = nullptr;
    float timeElapsed = 0;
    // The level's clock time: when above 0, Awake puts it in timeRemaining
    // (the clock is class-wide and would otherwise carry the last level's rest).
    float levelTime = 0;

    // Shows t as "mm:ss".
    void DisplayTime(float timeToDisplay);
    void levelFail();

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "Timer"; }
};

}  // namespace sky
