#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/Signal.hpp"

namespace sky {

class Animator;
class AudioClip;
class AudioSource;
class Menu;
class Text;

// Countdown and ring-and-airport rules of a scene-per-level mission. The
// class-wide state and the level-sound notifications are shared with the
// rings, the airports and the aircraft.
class GameplayControl : public Component {
public:
    using SoundDelegate = std::function<void()>;

    static inline int rings = 0;            // rings still to be taken, never below 0
    static inline std::string airportID;    // tag of the last airport zone entered
    static inline bool stopTimer = false;   // holds the countdown
    // Raised to silence / resume level sounds. Subscribe with AddListener
    // (returns an id), unsubscribe with RemoveListener(id).
    static inline Signal<> stopLevelSounds;
    static inline Signal<> resumeLevelSounds;
    static inline const ClassState classState{"GameplayControl", rings, airportID, stopTimer, stopLevelSounds,
                                              resumeLevelSounds};

    // The time scale a finished or paused mission is held at: almost still,
    // so the panels' own animations and real-time waits still run.
    static constexpr float kFrozen = 0.0000001f;

    AudioSource* myAudio = nullptr;  // own entity's, taken in Awake
    std::shared_ptr<AudioClip> clickSFX;
    int numberOfRings = 0;
    bool timedLevel = false;
    float timer = 0;                 // countdown, seconds left
    Text* timerText = nullptr;
    bool rescueLevel = false;        // clears on rings alone, no airport
    Entity* missionObjective = nullptr;
    Animator* missionObjectiveAnim = nullptr;  // bool "On"
    float objectiveDelay = 1;
    float objectiveTime = 4;
    // The aircraft's outcome events. The plane's folder sits above this one,
    // so the builder hands the events in; unset, nothing is subscribed.
    Signal<float>* levelClearEvent = nullptr;
    Signal<float>* gameOverEvent = nullptr;

    bool levelClear = false;  // outcome latches; each blocks the other
    bool gameOver = false;
    bool pause_ads = true;    // lets Pause log once per pause
    bool gameover_ads = true;
    bool clear_ads = true;

    Menu* mainPanel = nullptr;
    Menu* gameOverPanel = nullptr;
    Menu* pausePanel = nullptr;
    Menu* levelClearPanel = nullptr;
    Menu* loadingPanel = nullptr;
    int Rand_Numbers = 0;

    void CallGameOver(float delay);
    void CallLevelClear(float delay);
    void Pause();
    void Resume();
    void Restart();
    void Continue();
    void MainMenu();
    void Reload();
    void ChangePlayer(int no);
    void ChangeLevel(int no);
    void OpenObjective();
    void CloseObjective();
    void DisableObjective();

    // The countdown as the label shows it: whole minutes and seconds, "mm:ss".
    static std::string ClockText(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "GameplayControl"; }
    std::string DebugInfo() const override;

private:
    Routine GameOverAfter(float delay);
    Routine LevelClearAfter(float delay);
    void Click();

    int clearId_ = -1;
    int overId_ = -1;
};

}  // namespace sky
