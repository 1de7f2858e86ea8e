/*
 * Moves a boat along x through trigger volumes and watches its spray being shown and hidden.
 * Entering water shows it and leaving a water volume hides it, with no count of the volumes that
 * still hold the boat. The positions must keep their order, since each result depends on the move
 * before it.
 */
#include <gtest/gtest.h>

#include "game/aircraft/waterEffect.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

TEST(waterEffect_Spray, ShowsInWaterAndHidesOnLeavingAnyWaterVolume) {
    TestWorld world;
    Entity* boat = Entity::Create("Boat");
    boat->AddComponent<Rigidbody>()->useGravity = false;
    boat->AddComponent<BoxCollider>();
    Entity* spray = Entity::Create("Spray", boat);
    spray->SetActive(false);
    boat->AddComponent<waterEffect>()->waterSplash = spray;
    // Two overlapping lakes along x, and a dry "Floor" box further on.
    MakeBox("LakeA", "Water", {0, 0, 0}, {20, 4, 20}, true);
    // LakeA covers x −10 to 10 and LakeB 5 to 25, so 8 lies in both and 15 in LakeB alone.
    MakeBox("LakeB", "Water", {15, 0, 0}, {20, 4, 20}, true);
    MakeBox("Pier", "Floor", {40, 0, 0}, {10, 4, 10}, true);

    auto at = [&](float x) {
        boat->transform().SetPosition({x, 0, 0});
        world.FixedSteps(2);
        return spray->activeSelf();
    };
    EXPECT_FALSE(at(-30));
    EXPECT_TRUE(at(0));
    EXPECT_TRUE(at(8)) << "entering the second lake";
    EXPECT_FALSE(at(15)) << "leaving the first lake hides it, though still in the second";
    EXPECT_FALSE(at(40)) << "other volumes change nothing";
    EXPECT_TRUE(at(20));
}

}  // namespace
