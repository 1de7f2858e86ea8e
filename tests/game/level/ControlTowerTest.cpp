#include "game/level/ControlTower.hpp"

#include <gtest/gtest.h>

#include "game/level/ControlTowerInst.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using TowerTest = LevelTest;

constexpr double kDt = 0.01;

struct Tower {
    explicit Tower(TestWorld& w, std::vector<Inst> list = {}) : w(w) {
        w.engine().BeginBatch();
        Entity* box = w.Create("TowerBox");
        bg = box->AddComponent<Image>();
        box->SetActive(false);
        tower = w.Create("Tower")->AddComponent<ControlTower>();
        tower->text = w.Create("TowerText", box)->AddComponent<Text>();
        tower->instText = std::move(list);
        w.engine().EndBatch();
        w.Frame(kDt);
    }
    TestWorld& w;
    ControlTower* tower = nullptr;
    Image* bg = nullptr;

    bool panelShown() const { return bg->entity().activeSelf(); }
    float alpha() const { return tower->text->color.a; }
    void Wait(double s) { w.GameSeconds(s, kDt); }
};

TEST_F(TowerTest, ControlTower_StartTakesTheBackgroundOfTheLabel) {
    TestWorld w;
    Tower t(w);
    EXPECT_EQ(ControlTower::Instance, t.tower);
    EXPECT_EQ(t.tower->bgImage, t.bg);
    EXPECT_FALSE(t.panelShown());
}

// hideDelay 6: fully shown from 1 s to 5 s, faded out by 6 s; the next
// entry's wait starts 6 s after the first was shown.
TEST_F(TowerTest, ControlTower_ScriptedListTimings) {
    TestWorld w;
    Tower t(w, {{"first", 2, 6}, {"second", 1, 3}});
    t.tower->SartShowInst();
    t.Wait(1.95);
    EXPECT_FALSE(t.panelShown());
    EXPECT_EQ(t.tower->text->text, "");
    t.Wait(0.1);  // shown at 2 s
    EXPECT_EQ(t.tower->text->text, "first");
    EXPECT_TRUE(t.panelShown());
    EXPECT_LT(t.alpha(), 0.2f);
    t.Wait(0.5);
    EXPECT_NEAR(t.alpha(), 0.5f, 0.08f);
    t.Wait(0.6);  // 1.15 s after showing
    EXPECT_EQ(t.alpha(), 1);
    EXPECT_EQ(t.bg->color.a, 1);
    t.Wait(3.8);  // 4.95 s
    EXPECT_EQ(t.alpha(), 1);
    t.Wait(0.55);  // 5.5 s
    EXPECT_NEAR(t.alpha(), 0.5f, 0.05f);
    EXPECT_NEAR(t.bg->color.a, 0.5f, 0.05f);
    t.Wait(0.6);  // 6.1 s
    EXPECT_EQ(t.alpha(), 0);
    EXPECT_FALSE(t.panelShown());
    EXPECT_EQ(t.tower->text->text, "first");
    t.Wait(0.8);  // 6.9 s: the second waits 1 s from 6 s
    EXPECT_EQ(t.tower->text->text, "first");
    t.Wait(0.2);
    EXPECT_EQ(t.tower->text->text, "second");
    EXPECT_TRUE(t.panelShown());
}

// A hideDelay under 1 starts the fade-out one frame after showing: the two
// fades run side by side and the panel is gone a frame after a second.
TEST_F(TowerTest, ControlTower_ShortHideDelayFadesOutAtOnce) {
    struct Case {
        float hideDelay;
        bool shownAfterOneAndAHalfSeconds;
    };
    for (const Case c : {Case{0.5f, false}, Case{3, true}}) {
        SCOPED_TRACE(c.hideDelay);
        TestWorld w;
        Tower t(w, {{"short", 0, c.hideDelay}});
        t.tower->SartShowInst();
        w.Frame(kDt);
        EXPECT_TRUE(t.panelShown());
        t.Wait(1.5);
        EXPECT_EQ(t.panelShown(), c.shownAfterOneAndAHalfSeconds);
        if (!c.shownAfterOneAndAHalfSeconds) {
            EXPECT_EQ(t.alpha(), 0);
        }
    }
}

// A single instruction with no wait shows at the next resumption, stays 5 s
// and fades out over 1 s.
TEST_F(TowerTest, ControlTower_ShowInstWithNoWait) {
    TestWorld w;
    Tower t(w);
    t.tower->StartCoroutine(t.tower->ShowInst("now", 0));
    EXPECT_FALSE(t.panelShown());
    w.Frame(kDt);
    EXPECT_EQ(t.tower->text->text, "now");
    EXPECT_TRUE(t.panelShown());
    t.Wait(5.9);
    EXPECT_TRUE(t.panelShown());
    t.Wait(0.2);
    EXPECT_FALSE(t.panelShown());
}

// A restart cuts a fade-in short and the alpha stays where it was until the
// restarted list shows its first text.
TEST_F(TowerTest, ControlTower_RestartLeavesAnInterruptedFadeWhereItWas) {
    TestWorld w;
    Tower t(w);
    t.tower->instText = {{"again", 2, 4}};
    t.tower->ShowInstruction("single", 0);
    w.Frame(kDt);
    t.Wait(0.4);
    float reached = t.alpha();
    ASSERT_GT(reached, 0.3f);
    ASSERT_LT(reached, 0.6f);
    t.tower->SartShowInst();
    t.Wait(1.9);
    EXPECT_EQ(t.alpha(), reached);
    EXPECT_TRUE(t.panelShown());
    EXPECT_EQ(t.tower->text->text, "single");
    t.Wait(0.2);
    EXPECT_EQ(t.tower->text->text, "again");
    EXPECT_LT(t.alpha(), reached);
}

// A route volume asks the tower on every "Player" entry; with no tower it
// says what is missing instead of failing.
TEST_F(TowerTest, ControlTowerInst_ShowsItsTextOnEachPlayerEntry) {
    TestWorld w;
    Tower t(w);
    w.engine().BeginBatch();
    Entity* volume = w.Create("TowerVolume");
    AddBox(volume, {10, 10, 10}, true);
    auto* inst = volume->AddComponent<ControlTowerInst>();
    inst->textToShow = "Turn left";
    inst->timeDelay = 1;
    w.engine().EndBatch();

    TestPlane body(w, {0, 0, 0}, {0, 0, 0}, false, "Body");
    Steps(w, 2);
    EXPECT_EQ(t.tower->text->text, "");
    TestPlane plane(w, {0, 0, 0}, {0, 0, 0}, false);
    Steps(w, 0.9);
    EXPECT_EQ(t.tower->text->text, "");
    Steps(w, 0.2);
    EXPECT_EQ(t.tower->text->text, "Turn left");

    t.tower->text->text.clear();
    Log::SetQuiet(true);  // the missing tower is reported on purpose
    Destroy(&t.tower->entity());
    w.Frame();
    EXPECT_EQ(ControlTower::Instance, nullptr);
    plane.Teleport({100, 0, 0}, {0, 0, 0});
    Steps(w, 0.1);
    plane.Teleport({0, 0, 0}, {0, 0, 0});
    Steps(w, 0.1);
    Log::SetQuiet(false);
    EXPECT_TRUE(w.log().Contains("no ControlTower"));
}

}  // namespace
}  // namespace sky::test
