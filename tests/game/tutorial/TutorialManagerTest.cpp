/*
 * Drives the tutorial components inside a TestWorld and checks which entities are active and which
 * flags end up in the settings store. Series builds a manager with a chosen number of button and
 * instruction pairs plus a dashboard and a mini map, and runs one frame; the tests then call the
 * click handlers directly and read activeSelf() and the stored values. The single hints are
 * checked the same way, one kind that remembers its dismissal under its name and one that goes on
 * a pointer press.
 */
#include "game/tutorial/TutorialManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "game/tutorial/ShowTutorial.hpp"
#include "game/tutorial/tutorial.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

struct Series {
    TutorialManager* manager = nullptr;
    std::vector<Entity*> buttons, instructions;
    Entity* dashboard = nullptr;
    Entity* miniMap = nullptr;

    // The manager is added before its lists exist, so all its fields are filled before the batch
    // ends and the first frame runs.
    Series(TestWorld& w, int pairs) {
        w.store();
        w.engine().BeginBatch();
        Entity* root = w.Create("Tutorials");
        manager = root->AddComponent<TutorialManager>();
        dashboard = manager->Dashboard = w.Create("Dashboard", root);
        miniMap = manager->miniMap = w.Create("MiniMap", root);
        for (int i = 0; i < pairs; ++i) {
            buttons.push_back(w.Create("Button" + std::to_string(i), root));
            instructions.push_back(w.Create("Instruction" + std::to_string(i), root));
        }
        manager->tutorialButtons = buttons;
        manager->instructions = instructions;
        w.engine().EndBatch();
        w.Frame();
    }
    // A pair counts as shown only when both halves are active; the index must be below the number
    // of pairs built.
    bool PairShown(int i) const { return buttons[i]->activeSelf() && instructions[i]->activeSelf(); }
};

TEST(TutorialManagerTest, Series_ShowsOnePairAtATimeThenTheDashboard) {
    TestWorld w;
    Series s(w, 3);
    EXPECT_TRUE(s.PairShown(0));
    EXPECT_FALSE(s.buttons[1]->activeSelf());
    EXPECT_FALSE(s.instructions[2]->activeSelf());
    EXPECT_FALSE(s.dashboard->activeSelf());
    EXPECT_FALSE(s.miniMap->activeSelf());

    // The stored key carries the number of the pair being shown, one above the button pressed:
    // button 0 shows pair 1 and sets Tutorial1.
    s.manager->tutorialClicked(0);
    EXPECT_FALSE(s.instructions[0]->activeSelf());
    EXPECT_TRUE(s.PairShown(1));
    EXPECT_EQ(w.store().GetInt("Tutorial1", -1), 1);

    // Pair 1 was shown already: pressing button 0 again only hides its instruction.
    s.instructions[1]->SetActive(false);
    s.manager->tutorialClicked(0);
    EXPECT_FALSE(s.instructions[1]->activeSelf());

    s.manager->tutorialClicked(1);
    EXPECT_TRUE(s.PairShown(2));
    // Button 2 is the last of three, so there is no next pair and the dashboard and mini map come
    // up instead.
    s.manager->tutorialClicked(2);
    EXPECT_TRUE(s.dashboard->activeSelf());
    EXPECT_TRUE(s.miniMap->activeSelf());
}

TEST(TutorialManagerTest, Series_StartsOverAtEachSceneStartAndIgnoresClicksWhileHidden) {
    TestWorld w;
    // Old progress has to be stored before Series is built, because the frame in its constructor
    // is what resets it. Three pairs cover the keys Tutorial1 to Tutorial3.
    w.store().SetInt("Tutorial1", 1);
    w.store().SetInt("Tutorial2", 1);
    w.store().SetInt("Tutorial4", 1);  // beyond the series: left alone
    Series s(w, 3);
    // The default of -1 tells a stored 0 from a missing key, so Tutorial3, never set above, is
    // shown to be written too.
    EXPECT_EQ(w.store().GetInt("Tutorial1", -1), 0);
    EXPECT_EQ(w.store().GetInt("Tutorial2", -1), 0);
    EXPECT_EQ(w.store().GetInt("Tutorial3", -1), 0);
    EXPECT_EQ(w.store().GetInt("Tutorial4", -1), 1);

    s.manager->entity().SetActive(false);
    s.manager->tutorialClicked(0);
    EXPECT_TRUE(s.instructions[0]->activeSelf());
    EXPECT_EQ(w.store().GetInt("Tutorial1", -1), 0);
    s.manager->entity().SetActive(true);
    s.manager->tutorialClicked(5);  // no such pair
    EXPECT_TRUE(s.PairShown(0));
}

TEST(TutorialManagerTest, Delay_ShowsTheNextPairThreeSecondsLater) {
    TestWorld w;
    Series s(w, 2);
    // The coroutine hides instruction 0 at once, and pair 1 waits; 3.1 s of game time is just past
    // the three-second wait.
    s.manager->StartCoroutine(s.manager->delay(0));
    w.Frame();
    EXPECT_FALSE(s.instructions[0]->activeSelf());
    EXPECT_FALSE(s.buttons[1]->activeSelf());
    w.GameSeconds(3.1);
    EXPECT_TRUE(s.PairShown(1));
}

TEST(TutorialManagerTest, ShowTutorial_ADismissedHintStaysDismissedForEveryHintOfItsName) {
    TestWorld w;
    w.store();
    // Each call makes a new hint with its own owner, so only the name in the store can link two of
    // them.
    auto hint = [&](const char* name) {
        w.engine().BeginBatch();
        Entity* e = w.Create(std::string("Hint") + name);
        auto* t = w.Create("Owner")->AddComponent<ShowTutorial>();
        t->Tutorial = e;
        t->TutorialName = name;
        w.engine().EndBatch();
        w.Frame();
        return t;
    };
    ShowTutorial* first = hint("BrakeHint");
    EXPECT_TRUE(first->Tutorial->activeSelf());
    first->TutorialClicked();
    EXPECT_FALSE(first->Tutorial->activeSelf());
    EXPECT_EQ(w.store().GetInt("BrakeHint", 0), 1);
    // The same key elsewhere (or after the game starts again) finds it dismissed.
    ShowTutorial* again = hint("BrakeHint");
    EXPECT_FALSE(again->Tutorial->activeSelf());
    // Shown again by hand, so that a click which still hid it would be noticed.
    again->Tutorial->SetActive(true);
    again->TutorialClicked();  // already dismissed: nothing
    EXPECT_TRUE(again->Tutorial->activeSelf());
    EXPECT_TRUE(hint("GearHint")->Tutorial->activeSelf());
}

TEST(TutorialManagerTest, TutorialHint_GoesOnTheFirstTouch) {
    TestWorld w;
    Entity* hintEntity = w.Create("Hint");
    auto* t = w.Create("Element")->AddComponent<tutorial>();
    t->Tutorial = hintEntity;
    PointerEventData e;
    t->OnPointerDown(e);
    EXPECT_FALSE(hintEntity->activeSelf());
}

}  // namespace
}  // namespace sky::test
