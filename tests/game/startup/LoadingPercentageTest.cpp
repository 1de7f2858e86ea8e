/*
 * Checks the labels that show how far a load has come, and the tap-to-continue loader that brings
 * in the main menu. A label can be given the address of a shared load handle, which it reads as
 * frames run, so one held load can drive several labels at once. The tests compare text, fill
 * value and log lines after a few frames.
 */
#include "game/startup/LoadingPercentage.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/startup/LoadingPercentage1.hpp"
#include "game/startup/LoadingPercentage2.hpp"
#include "game/startup/TaptoContinue.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// `watched` is the address of the caller's handle, not a copy, so the handle must stay alive while
// the label runs. Passing null leaves the label's own setting untouched instead of clearing it.
template <class Label>
Label* MakeLabel(const std::shared_ptr<AsyncOperation>* watched, float imageFill = 1) {
    Entity* e = Entity::Create("Dial");
    e->AddComponent<Image>()->SetFillAmount(imageFill);
    auto* label = e->AddComponent<Label>();
    label->_MyText = Entity::Create("Percent", e)->AddComponent<Text>();
    // Not a percentage, so a label that never writes can be told from one that writes "0%".
    label->_MyText->text = "LOADING";
    if (watched) label->watched = watched;
    return label;
}

// With position 0, rfind can match only at the start of a line, so "Fill: " further along does not
// count.
int FillLines(TestWorld& w) {
    int n = 0;
    for (const LogLine& l : w.log().lines()) n += l.text.rfind("Fill: ", 0) == 0 ? 1 : 0;
    return n;
}

TEST(LoadingPercentageTest, ShowsTheWholePercentReached) {
    struct Case {
        float progress;
        const char* text;
    };
    // The value is cut, not rounded, so 0.999 stays at 99% and 100% appears only at 1. 0.9f lies
    // slightly below 0.9: multiplied in double precision and cut it would give 89, and this row
    // guards against that.
    for (Case c : {Case{0, "0%"}, Case{0.456f, "45%"}, Case{0.9f, "90%"}, Case{0.999f, "99%"}, Case{1, "100%"}})
        EXPECT_EQ(LoadingPercentage::PercentText(c.progress), c.text) << c.progress;
}

// Each label alone in its scene, nothing loading: "0%" for as long as it runs.
TEST(LoadingPercentageTest, ALabelWithNoLoadKeepsZero) {
    TestWorld w;
    std::shared_ptr<AsyncOperation> none;
    // There are two ways to have no load: the address of an empty handle, and no address passed at
    // all. Both must read "0%".
    std::vector<LoadingPercentage*> labels{MakeLabel<LoadingPercentage>(&none, 0.25f),
                                           MakeLabel<LoadingPercentage1>(nullptr, 0.25f),
                                           MakeLabel<LoadingPercentage2>(&none, 0.25f),
                                           MakeLabel<LoadingPercentage2>(nullptr, 0.25f)};
    w.Frames(30);
    for (LoadingPercentage* l : labels) {
        EXPECT_EQ(l->_MyText->text, "0%") << l->TypeName();
        EXPECT_FLOAT_EQ(l->Fill_Amount, 0.25f) << l->TypeName() << ": the image's fill, taken at start";
    }
    EXPECT_EQ(FillLines(w), 0);
}

// A load held back from its scene stands at 0.9.
TEST(LoadingPercentageTest, FollowsItsLoadAndOnlyTheMenusLabelLogsIt) {
    TestWorld w;
    w.LoadScenes({{"Here", [](Scene&) { Entity::Create("Here"); }}, {"There", [](Scene&) { Entity::Create("There"); }}});
    std::shared_ptr<AsyncOperation> held = SceneManager::LoadSceneAsync("There");
    // Set before any frame runs, so the current scene and the labels made in it stay up while the
    // load waits.
    held->allowSceneActivation = false;
    auto* menuLabel = MakeLabel<LoadingPercentage>(&held);
    auto* levelLabel = MakeLabel<LoadingPercentage2>(&held);
    w.Frames(4);
    EXPECT_EQ(menuLabel->_MyText->text, "90%");
    EXPECT_EQ(levelLabel->_MyText->text, "90%");
    EXPECT_FLOAT_EQ(levelLabel->Fill_Amount, 0.9f);
    // Three lines in four frames are enough, which allows for one frame without a line.
    EXPECT_GE(FillLines(w), 3) << "one line a frame";
    EXPECT_TRUE(w.log().Contains("Fill: 0.9"));
    const int before = FillLines(w);
    // Only the logging label is switched off. The other still follows the same load, so an
    // unchanged count shows that it writes nothing.
    menuLabel->SetEnabled(false);
    w.Frames(3);
    EXPECT_EQ(FillLines(w), before) << "the mission's label writes no log";
}

TEST(LoadingPercentageTest, TapToContinueLoadsTheMainMenuAndOpensItsPanel) {
    TestWorld w;
    std::vector<SceneEntry> build;
    for (const char* name : {"Startup", "MainMenu", "Menu"}) {
        const std::string n = name;
        build.push_back({n, [n](Scene&) { Entity::Create(n); }});
    }
    // Opens Menu, at index 2, so that ending in MainMenu is a real change of scene.
    w.LoadScenes(build, 2);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("isOpen");
    controller->AddState("Closed");
    Entity* panel = Entity::Create("Loading");
    auto* animator = panel->AddComponent<Animator>(controller);
    auto* label = MakeLabel<LoadingPercentage1>(nullptr);
    auto* loader = Entity::Create("TapToContinue")->AddComponent<TaptoContinue>();
    loader->LoadingScreen = animator;
    w.Frame();
    EXPECT_EQ(label->_MyText->text, "0%");

    loader->LoadMenu();
    EXPECT_TRUE(animator->GetBool("isOpen"));
    // The handle is static, so it can still be asked whether it is done after the scene has
    // changed.
    ASSERT_NE(TaptoContinue::async1, nullptr);
    EXPECT_TRUE(TaptoContinue::async1->allowSceneActivation) << "in as soon as it has loaded";
    w.Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_TRUE(TaptoContinue::async1->isDone());
}

}  // namespace
}  // namespace sky::test
