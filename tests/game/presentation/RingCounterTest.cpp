/*
 * Checks that the HUD counter stores the number of active rings in GameplayControl::rings and then
 * shows how many of them are taken. That static count is shared by the counter and the tests:
 * Build sets up levels and HUD and runs a frame, after which a test lowers the count and runs
 * another.
 */
#include "game/presentation/RingCounter.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/level/RingScript.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

class RingCounterTest : public ::testing::Test {
protected:
    // The count is static and outlives each test, so it is zeroed on both sides to keep a leftover
    // from reaching the next one.
    RingCounterTest() { GameplayControl::rings = 0; }
    ~RingCounterTest() override { GameplayControl::rings = 0; }

    // The HUD box with its label, and `active` rings of the shown level plus
    // `hidden` ones of a level that is not shown.
    RingCounter* Build(int active, int hidden) {
        // The rings exist and the counter's box and text are set before the batch ends and the
        // frame below runs.
        world.engine().BeginBatch();
        Entity* shownLevel = world.Create("Level1");
        Entity* otherLevel = world.Create("Level2");
        otherLevel->SetActive(false);
        for (int i = 0; i < active; ++i) world.Create("Ring", shownLevel)->AddComponent<RingScript>();
        for (int i = 0; i < hidden; ++i) world.Create("Ring", otherLevel)->AddComponent<RingScript>();
        Entity* hud = world.Create("Hud");
        box = world.Create("RingBox", hud);
        auto* counter = hud->AddComponent<RingCounter>();
        counter->box = box;
        counter->text = world.Create("Label", box)->AddComponent<Text>();
        world.engine().EndBatch();
        world.Frame();
        return counter;
    }

    TestWorld world;
    Entity* box = nullptr;
};

TEST_F(RingCounterTest, RingCounter_CountsTheShownLevelsRingsAndShowsHowManyAreTaken) {
    RingCounter* counter = Build(3, 4);
    EXPECT_EQ(GameplayControl::rings, 3) << "rings of a level not shown do not count";
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(counter->text->text, "RINGS 0/3");
    // Taken is the starting total less what is left: 3 - 1 = 2.
    GameplayControl::rings = 1;  // two rings flown through
    world.Frame();
    EXPECT_EQ(counter->text->text, "RINGS 2/3");
    GameplayControl::rings = 0;
    world.Frame();
    EXPECT_EQ(counter->text->text, "RINGS 3/3");
}

TEST_F(RingCounterTest, RingCounter_HidesInALevelWithoutRings) {
    // The stale 5 must be replaced, not added to.
    GameplayControl::rings = 5;  // left over from the last level
    RingCounter* counter = Build(0, 2);
    EXPECT_EQ(GameplayControl::rings, 0);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(counter->text->text, "");
}

}  // namespace
}  // namespace sky
