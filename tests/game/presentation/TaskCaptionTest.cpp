/*
 * Checks that the HUD caption follows the level's current task: its box shows while the task at
 * the level's index is active and has a text, and is hidden otherwise. The caption finds the level
 * through the static Level::instance, so a test changes the index and the tasks' active flags,
 * runs a frame and reads the box and label.
 */
#include "game/presentation/TaskCaption.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/Level.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// The level script stands parked (never woken): only its task list, texts
// and current index matter here.
class TaskCaptionTest : public ::testing::Test {
protected:
    TaskCaptionTest() {
        Entity* parked = world.Create("Parked");
        parked->SetActive(false);
        level = parked->AddComponent<Level>();
        for (const char* name : {"Task1", "Task2", "Task3"}) level->tasks.push_back(world.Create(name));
        level->taskTexts = {"Land on the island", "Fly through the rings"};  // the third has none
        Level::instance = level;
        // On the HUD, as the gameplay screen has it, so hiding the box leaves it running.
        Entity* hud = world.Create("Hud");
        box = world.Create("TaskBox", hud);
        caption = hud->AddComponent<TaskCaption>();
        caption->box = box;
        caption->text = world.Create("Label", box)->AddComponent<Text>();
    }
    // The level belongs to this fixture's world, so the static pointer is cleared here, before the
    // members are destroyed.
    ~TaskCaptionTest() override { Level::instance = nullptr; }

    TestWorld world;
    Level* level = nullptr;
    Entity* box = nullptr;
    TaskCaption* caption = nullptr;
};

TEST_F(TaskCaptionTest, TaskCaption_ShowsTheCurrentTasksTextOnlyWhileThatTaskIsOn) {
    struct Case {
        const char* what;
        int taskCount;
        bool taskOn;
        bool shown;
        const char* text;  // when shown
    };
    // The rows run in turn on one caption, so each starts from what the last one left. Showing the
    // first task again proves that a hidden caption comes back.
    const Case cases[] = {
        {"first task on", 0, true, true, "Land on the island"},
        {"between tasks", 0, false, false, nullptr},
        {"second task on", 1, true, true, "Fly through the rings"},
        {"a task with no text", 2, true, false, nullptr},
        {"before the first task", -1, true, false, nullptr},
        {"first task on again", 0, true, true, "Land on the island"},
        {"past the last task", 3, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level->taskCount = c.taskCount;
        // Activates at most the task at the index. For -1 and 3 nothing matches, so every task is
        // off although taskOn is true, and the caption has to cope with an index outside the list.
        for (std::size_t i = 0; i < level->tasks.size(); ++i)
            level->tasks[i]->SetActive(c.taskOn && static_cast<int>(i) == c.taskCount);
        world.Frame();
        EXPECT_EQ(box->activeSelf(), c.shown);
        // While the box is hidden its label is not checked, as it may still hold an earlier text.
        if (c.shown) {
            EXPECT_EQ(caption->text->text, c.text);
        }
    }
}

TEST_F(TaskCaptionTest, TaskCaption_HiddenWithoutALevelScript) {
    Level::instance = nullptr;
    world.Frame();
    EXPECT_FALSE(box->activeSelf());
}

}  // namespace
}  // namespace sky
