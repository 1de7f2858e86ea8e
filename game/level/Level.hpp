#pragma once
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"

namespace sky {

class Entity;
class SmoothCameraFollow;

// The level's script: an ordered list of tasks, one shown at a time, with a
// cutscene after each; after the last it hands over to GamePlayManager.
class Level : public Component {
public:
    static inline Level* instance = nullptr;
    static inline bool levelComplete = false;  // the last task is done
    static inline const ClassState classState{"Level", instance, levelComplete};

    std::vector<Entity*> tasks;       // play order; only the current one is active
    int taskCount = 0;                // index of the current task
    std::vector<Entity*> cutScenes;   // cutScenes[i] plays after task i; may be shorter than tasks
    std::vector<float> cutSceneTime;  // seconds each cutscene is shown
    Entity* StartCutscene = nullptr;  // optional, shown before each later task
    std::vector<std::string> taskTexts;

    // Ends the current task: called by task zones, a "Target" hit and the camera's switch.
    void taskComplete();
    // Cuts any running routine short and shows the current task with the clock running.
    void SkipCutScene();
    // Starts FadeScreen and the next-task routine.
    void ActivePlayer();
    // Waits 1 s of real time; no visible effect.
    Routine FadeScreen();
    // Fades cf's smoothSpeed from startValue to 0 over 1 s, then ends the task.
    Routine StopCamera(SmoothCameraFollow* cf, float startValue);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Level"; }

private:
    Routine TaskEnd();
    Routine NextTask();
    Routine Skip();
};

}  // namespace sky
