/*
 * Plays a level's tasks in order. taskComplete hides the current task, stops the clock and starts
 * TaskEnd, which shows the cutscene of that index and then raises taskCount. If a task is left,
 * NextTask shows it and restarts the clock; otherwise GamePlayManager is told that the level is
 * complete. The steps are coroutines that share taskCount, so until TaskEnd raises it the index
 * still means the task that has just ended.
 */
#include "game/level/Level.hpp"

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Timer.hpp"

namespace sky {

namespace {

void SetShown(Entity* e, bool shown) {
    if (e) e->SetActive(shown);
}

}  // namespace

void Level::Awake() {
    instance = this;
    for (Entity* task : tasks) SetShown(task, false);
}

void Level::Start() {
    if (taskCount >= 0 && taskCount < static_cast<int>(tasks.size()))
        SetShown(tasks[taskCount], true);
    else
        Log::Error("Level on '{}': taskCount {} is outside the {} tasks", entity().Path(), taskCount, tasks.size());
    levelComplete = false;
}

void Level::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Level::taskComplete() {
    // Every task sets it, so a crash after any done task is what clears it again.
    if (GamePlayManager::instance) GamePlayManager::instance->levelCompleted = true;
    // With three tasks this turns true at taskCount 2, since 2 + 1 reaches the size, and so before
    // the last cutscene has played.
    if (taskCount + 1 >= static_cast<int>(tasks.size())) levelComplete = true;
    StartCoroutine(TaskEnd());
    if (taskCount >= 0 && taskCount < static_cast<int>(tasks.size())) SetShown(tasks[taskCount], false);
    Timer::timerIsRunning = false;
}

void Level::SkipCutScene() {
    StopAllCoroutines();
    StartCoroutine(Skip());
}

void Level::ActivePlayer() {
    StartCoroutine(FadeScreen());
    StartCoroutine(NextTask());
}

Routine Level::FadeScreen() { co_await Wait::Realtime(1); }

Routine Level::StopCamera(SmoothCameraFollow* cf, float startValue) {
    // The camera may be destroyed during the fade; the handle is tested at each use, and the task
    // is ended either way.
    Handle<SmoothCameraFollow> camera(cf);
    float elapsed = 0;
    while (elapsed < 1) {
        // Halfway through, at elapsed 0.5, a startValue of 4 gives 2.
        if (camera) camera->smoothSpeed = Mathf::Lerp(startValue, 0, elapsed);
        elapsed += Time::deltaTime;
        co_await Wait::NextFrame();
    }
    // The last pass of the loop runs with elapsed still below 1, so the exact zero is set here.
    if (camera) camera->smoothSpeed = 0;
    StartCoroutine(TaskEnd());
}

Routine Level::TaskEnd() {
    Timer::timerIsRunning = false;
    StartCoroutine(FadeScreen());
    co_await Wait::Seconds(0);

    if (taskCount >= 0 && taskCount < static_cast<int>(cutScenes.size())) {
        // The index is kept so that the cutscene hidden after the waits is the same one that was
        // shown.
        const int i = taskCount;
        float shown = 0;
        if (i < static_cast<int>(cutSceneTime.size()))
            shown = cutSceneTime[i];
        else
            Log::Error("Level on '{}': cutscene {} has no time in cutSceneTime; it is shown for one frame",
                       entity().Path(), i);
        SetShown(cutScenes[i], true);
        co_await Wait::Seconds(shown);
        StartCoroutine(FadeScreen());
        co_await Wait::Seconds(0.5);
        SetShown(cutScenes[i], false);
    }

    taskCount += 1;
    if (taskCount < static_cast<int>(tasks.size()))
        ActivePlayer();
    else if (GamePlayManager::instance)
        GamePlayManager::instance->LevelComplete();
}

Routine Level::NextTask() {
    co_await Wait::Seconds(0.5);
    if (GamePlayReferences::Instance) SetShown(GamePlayReferences::Instance->storyPanel, false);
    if (StartCutscene) {
        SetShown(StartCutscene, true);
        co_await Wait::Seconds(8.5);
        StartCoroutine(FadeScreen());
        co_await Wait::Seconds(0.5);
        SetShown(StartCutscene, false);
    }
    if (taskCount < static_cast<int>(tasks.size())) SetShown(tasks[taskCount], true);
    // The clock restarts only after the start cutscene is over and the task is up.
    Timer::timerIsRunning = true;
}

Routine Level::Skip() {
    StartCoroutine(FadeScreen());
    co_await Wait::Seconds(0.5);
    // The routine that showed this cutscene may have been stopped before it reached its own hide
    // step, so it is put away here.
    SetShown(StartCutscene, false);
    if (taskCount < static_cast<int>(tasks.size())) SetShown(tasks[taskCount], true);
    Timer::timerIsRunning = true;
}

}  // namespace sky
