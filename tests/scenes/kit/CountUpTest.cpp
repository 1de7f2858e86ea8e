/*
 * Drives one counter up, down and by a jump, comparing the number it shows with its label text.
 * The game clock is stopped for nearly the whole test, so the counter has to advance on real time.
 * Half of the one-second count is stepped frame by frame, and the rest is skipped over.
 */
#include "scenes/kit/CountUp.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "tests/scenes/kit/KitTestKit.hpp"

namespace sky {
namespace {

TEST(CountUp, CountsToItsTargetOverItsTimeEvenWhenTheGameIsPaused) {
    TestWorld world;
    Entity& screen = kittest::Screen();
    CounterDef d;
    d.value = 100;
    d.seconds = 1;
    d.suffix = " coins";
    CountUp* c = Kit::Counter(screen, d);
    Text* text = c->entity().GetComponentInChildren<Text>();
    EXPECT_EQ(text->text, "100 coins");

    Time::timeScale = 0;  // the outcome panel shows over a stopped game
    c->CountTo(1100);
    int last = c->shown();
    bool rose = false;
    for (int frame = 0; frame < 30; ++frame) {  // half a second
        world.Frame();
        EXPECT_GE(c->shown(), last) << "never counts back";
        // Without this flag a counter that never moved would pass the check above it.
        rose |= c->shown() > last;
        last = c->shown();
    }
    EXPECT_TRUE(rose);
    EXPECT_GT(c->shown(), 100);
    EXPECT_LT(c->shown(), 1100) << "still on its way half-way through";
    EXPECT_TRUE(c->counting());
    // 0.5 s is already spent, so this reaches 1.1 s, just past the one-second count.
    world.RealSeconds(0.6);
    EXPECT_EQ(c->shown(), 1100);
    EXPECT_FALSE(c->counting());
    EXPECT_EQ(text->text, "1100 coins");

    // Down as well, and at once when asked.
    c->CountTo(0);
    world.RealSeconds(1.1);
    EXPECT_EQ(text->text, "0 coins");
    c->Jump(42);
    EXPECT_EQ(text->text, "42 coins");
    EXPECT_FALSE(c->counting());
    // timeScale is static, so it is put back to normal at the end.
    Time::timeScale = 1;
}

}  // namespace
}  // namespace sky
