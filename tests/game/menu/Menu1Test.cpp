/*
 * Checks two ways of opening the same kind of panel, and the operations that change the current
 * one. Menu1 sets a flag on the animator, and the panel takes input once the animator has reached
 * its open state, a frame or so later. Menu sets its own flag and switches input at once, or shows
 * and hides the entity when there is no group.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/menu/Menu.hpp"
#include "game/menu/Menu1.hpp"
#include "tests/game/menu/MenuPanelKit.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using test::MakePanel;
using test::TestPanel;

TEST(Menu1Test, TakesInputExactlyWhileItsAnimationIsOpen) {
    TestWorld w;
    TestPanel p = MakePanel("Panel");
    w.Frame();
    EXPECT_FALSE(p.takesInput());
    EXPECT_FALSE(p.menu1->isOpen());
    EXPECT_FLOAT_EQ(p.group->alpha, 0);

    p.menu1->SetIsOpen(true);
    EXPECT_TRUE(p.menu1->isOpen());
    // The animator moves after the frame's updates, so the panel reads its
    // new state on the next frame.
    w.Frames(2);
    EXPECT_TRUE(p.open());
    EXPECT_TRUE(p.takesInput());
    // The extra 0.05 s carries the animation past its end, so the final values can be compared.
    w.RealSeconds(PanelMotion::kOpenSeconds + 0.05);
    EXPECT_FLOAT_EQ(p.group->alpha, 1);
    EXPECT_FLOAT_EQ(p.entity->GetComponent<RectTransform>()->anchoredPosition.y, 0);

    p.menu1->SetIsOpen(false);
    w.Frames(2);
    EXPECT_FALSE(p.open());
    EXPECT_FALSE(p.takesInput());
    w.RealSeconds(PanelMotion::kCloseSeconds + 0.05);
    EXPECT_FLOAT_EQ(p.group->alpha, 0);
    EXPECT_TRUE(p.entity->activeSelf()) << "a closed panel stays in place, see-through";
}

// The pause and the level's end nearly stop time; their panels must still come in.
TEST(Menu1Test, OpensOnRealTimeOverAFrozenLevel) {
    TestWorld w;
    TestPanel p = MakePanel("Panel");
    Time::timeScale = 0.0000001f;
    p.menu1->SetIsOpen(true);
    // At this time scale an animation on game time would hardly move, and alpha would stay near 0.
    w.RealSeconds(PanelMotion::kOpenSeconds + 0.05);
    EXPECT_TRUE(p.takesInput());
    EXPECT_FLOAT_EQ(p.group->alpha, 1);
}

TEST(MenuTest, OpensThroughOnAndKeepsInputWithTheGroup) {
    TestWorld w;
    TestPanel p = MakePanel("Panel");
    p.menu->Open();
    EXPECT_TRUE(p.animator->GetBool("On"));
    // No frame has run yet, so the input can't have come from the animator's state.
    EXPECT_TRUE(p.takesInput());
    w.Frame();
    EXPECT_TRUE(p.open()) << "On alone opens the shared panel";
    p.menu->Close();
    EXPECT_FALSE(p.animator->GetBool("On"));
    w.Frames(2);
    EXPECT_FALSE(p.open());
    EXPECT_FALSE(p.takesInput());
}

TEST(MenuTest, WithoutAGroupShowsAndHidesItsEntity) {
    TestWorld w;
    Entity* e = w.Create("Bare");
    auto* menu = e->AddComponent<Menu>();
    // The entity starts active, so closing comes first; opening then has to work on an inactive
    // entity.
    menu->Close();
    EXPECT_FALSE(e->activeSelf());
    menu->Open();
    EXPECT_TRUE(e->activeSelf());
}

// A panel built hidden has not woken when the first button opens it.
TEST(MenuTest, APanelBuiltHiddenStillAnimatesItsFirstOpening) {
    TestWorld w;
    Entity* parent = w.Create("Screen");
    parent->SetActive(false);
    // Built under an inactive parent, so both open calls must reach the animator without relying
    // on the panel's wake-up.
    TestPanel p = MakePanel("Panel", parent);
    p.menu->Open();
    p.menu1->SetIsOpen(true);
    EXPECT_TRUE(p.animator->GetBool("On"));
    EXPECT_TRUE(p.animator->GetBool("isOpen"));
}

// Both operations take the current panel by reference and move it to the new one. ShowMenu closes
// the old panel and Showothermenu leaves it open. When old and new are the same, ShowMenu must not
// end with the close, or the panel would vanish.
TEST(Menu1Test, PanelOperationsSwapOrStackTheCurrentPanel) {
    TestWorld w;
    TestPanel a = MakePanel("A"), b = MakePanel("B");

    // Without a current panel both calls must leave the pointer null and the target closed.
    Menu1* current = nullptr;
    Menu1::ShowMenu(current, b.menu1);
    Menu1::Showothermenu(current, b.menu1);
    EXPECT_EQ(current, nullptr) << "no current panel: nothing happens";
    EXPECT_FALSE(b.menu1->isOpen());

    current = a.menu1;
    a.menu1->SetIsOpen(true);
    Menu1::ShowMenu(current, b.menu1);
    EXPECT_EQ(current, b.menu1);
    EXPECT_FALSE(a.menu1->isOpen());
    EXPECT_TRUE(b.menu1->isOpen());

    Menu1::Showothermenu(current, a.menu1);
    EXPECT_EQ(current, a.menu1);
    EXPECT_TRUE(a.menu1->isOpen());
    EXPECT_TRUE(b.menu1->isOpen()) << "the previous panel stays open under it";

    // Showing the current panel again leaves it open.
    Menu1::ShowMenu(current, a.menu1);
    EXPECT_TRUE(a.menu1->isOpen());
}

}  // namespace
}  // namespace sky
