#include "game/level/Level.hpp"

#include <gtest/gtest.h>

#include "game/camera/SmoothCameraFollow.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using LevelScriptTest = LevelTest;

// Frames of 10 ms, so a moment is known to within a frame.
constexpr double kDt = 0.01;
void Wait(TestWorld& w, double s) { w.GameSeconds(s, kDt); }

TEST_F(LevelScriptTest, Level_ShowsOnlyTheCurrentTask) {
    TestWorld w;
    LevelScene scene(w, Tasks(3), [](LevelScene& s) {
        s.level->taskCount = 1;  // an editor-set start is kept
    });
    EXPECT_EQ(Level::instance, scene.level);
    EXPECT_FALSE(Shown(scene.tasks[0]));
    EXPECT_TRUE(Shown(scene.tasks[1]));
    EXPECT_FALSE(Shown(scene.tasks[2]));
}

// Three tasks, cutscenes after the first two: each task ends into its
// cutscene for its time, 0.5 s of fade, then 0.5 s before the next task shows
// with the clock on; the last task (no cutscene) completes the level in the
// next frame.
TEST_F(LevelScriptTest, Level_TaskEndAndNextTaskTimingsWithCutscenes) {
    TestWorld w;
    LevelScene scene(w, Tasks(3, {2, 3}));
    scene.refs->storyPanel->SetActive(true);
    Timer::timerIsRunning = true;

    scene.level->taskComplete();
    EXPECT_TRUE(scene.manager->levelCompleted);
    EXPECT_FALSE(Timer::timerIsRunning);
    EXPECT_FALSE(Shown(scene.tasks[0]));
    w.Frame(kDt);
    EXPECT_TRUE(Shown(scene.cutScenes[0]));
    Wait(w, 2.4);
    EXPECT_TRUE(Shown(scene.cutScenes[0]));
    Wait(w, 0.15);  // 2.5 s after the cutscene showed
    EXPECT_FALSE(Shown(scene.cutScenes[0]));
    EXPECT_FALSE(Shown(scene.tasks[1]));
    EXPECT_FALSE(Timer::timerIsRunning);
    Wait(w, 0.4);
    EXPECT_TRUE(Shown(scene.refs->storyPanel));
    Wait(w, 0.1);
    EXPECT_FALSE(Shown(scene.refs->storyPanel));
    EXPECT_TRUE(Shown(scene.tasks[1]));
    EXPECT_TRUE(Timer::timerIsRunning);
    EXPECT_EQ(scene.level->taskCount, 1);

    scene.level->taskComplete();
    w.Frame(kDt);
    EXPECT_TRUE(Shown(scene.cutScenes[1]));
    Wait(w, 2.9);
    EXPECT_TRUE(Shown(scene.cutScenes[1]));
    Wait(w, 0.65);
    EXPECT_FALSE(Shown(scene.cutScenes[1]));
    Wait(w, 0.5);
    EXPECT_TRUE(Shown(scene.tasks[2]));

    scene.level->taskComplete();
    EXPECT_FALSE(Shown(scene.refs->levelComplete));
    w.Frame(kDt);
    EXPECT_TRUE(Shown(scene.refs->levelComplete));
    EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(LevelScriptTest, Level_SingleTaskWithoutCutscenesCompletesOneFrameLater) {
    TestWorld w;
    LevelScene scene(w, Tasks(1));
    scene.level->taskComplete();
    EXPECT_FALSE(Shown(scene.refs->levelComplete));
    w.Frame(kDt);
    EXPECT_TRUE(Shown(scene.refs->levelComplete));
    EXPECT_FALSE(Shown(scene.tasks[0]));
}

// With a start cutscene every later task waits 8.5 s of it and 0.5 s of fade.
TEST_F(LevelScriptTest, Level_StartCutsceneComesBeforeEachLaterTask) {
    TestWorld w;
    LevelScene scene(w, Tasks(2, {}, true));
    scene.level->taskComplete();
    w.Frame(kDt);
    Wait(w, 0.45);
    EXPECT_FALSE(Shown(scene.startCutscene));
    Wait(w, 0.1);
    EXPECT_TRUE(Shown(scene.startCutscene));
    Wait(w, 8.85);  // 9.4 s after the task ended
    EXPECT_TRUE(Shown(scene.startCutscene));
    EXPECT_FALSE(Shown(scene.tasks[1]));
    Wait(w, 0.15);
    EXPECT_FALSE(Shown(scene.startCutscene));
    EXPECT_TRUE(Shown(scene.tasks[1]));
    EXPECT_TRUE(Timer::timerIsRunning);
}

// A skip cuts the start cutscene short: 0.5 s later it is hidden, the
// current task shows and the clock runs, and the cut routine never comes back.
TEST_F(LevelScriptTest, Level_SkipCutSceneJumpsToTheCurrentTask) {
    TestWorld w;
    LevelScene scene(w, Tasks(2, {}, true));
    scene.level->taskComplete();
    Wait(w, 2);
    ASSERT_TRUE(Shown(scene.startCutscene));
    scene.level->SkipCutScene();
    Wait(w, 0.45);
    EXPECT_TRUE(Shown(scene.startCutscene));
    EXPECT_FALSE(Shown(scene.tasks[1]));
    Wait(w, 0.1);
    EXPECT_FALSE(Shown(scene.startCutscene));
    EXPECT_TRUE(Shown(scene.tasks[1]));
    EXPECT_TRUE(Timer::timerIsRunning);
    Timer::timerIsRunning = false;
    Wait(w, 10);
    EXPECT_FALSE(Shown(scene.startCutscene));
    EXPECT_TRUE(Shown(scene.tasks[1]));
    EXPECT_FALSE(Timer::timerIsRunning);  // the stopped next-task routine did not switch it on again
    EXPECT_FALSE(Shown(scene.refs->levelComplete));
}

// The camera fade brings smoothSpeed linearly to 0 over one second, then ends the task.
TEST_F(LevelScriptTest, Level_StopCameraFadesTheFollowSpeedThenEndsTheTask) {
    TestWorld w;
    SmoothCameraFollow* camera = nullptr;
    LevelScene scene(w, Tasks(1), [&](LevelScene&) {
        camera = w.Create("Camera")->AddComponent<SmoothCameraFollow>();
    });
    scene.manager->levelCompleted = true;
    scene.level->StartCoroutine(scene.level->StopCamera(camera, 0.2f));
    EXPECT_FLOAT_EQ(camera->smoothSpeed, 0.2f);
    Wait(w, 0.5);
    EXPECT_NEAR(camera->smoothSpeed, 0.1f, 0.01f);
    EXPECT_FALSE(Shown(scene.refs->levelComplete));
    w.Frames(55, kDt);  // the level then completes, and time stands still
    EXPECT_EQ(camera->smoothSpeed, 0);
    EXPECT_TRUE(Shown(scene.refs->levelComplete));
}

}  // namespace
}  // namespace sky::test
