/*
 * Checks that mission files are read into plans, that the shipped set of thirty is complete and
 * that faults name their field. A mission either flies to an airport or performs a rescue, and
 * several tests turn on that choice. A local Parse wraps the loader with a fixed file name and the
 * shipped world, so the cases need to supply little more than their JSON text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DataDir.hpp"
#include "content/missions/MissionLoader.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky {
namespace {

// Mission 4, good as it stands; each case below breaks one part of it.
const std::string kGood = R"({ "mission": 4, "start": "HomeAirport", "destination": "HarbourAirport",
    "countdown": 90, "sky": "dusk", "route": [[10113, 330, 2825]],
    "rings": [ { "at": [3000, 400, -4400], "heading": 120 } ] })";

// The path is used as a name for messages; the text comes from the caller. `number` is the mission
// the file should hold, and its default of 4 agrees with both the path and kGood.
std::shared_ptr<const MissionPlan> Parse(const std::string& text, std::string& error, int number = 4) {
    return MissionLoader::Parse(text, "data/missions/mission04.json", number, ShippedContent()->layout.get(), error);
}

TEST(MissionLoader, ShippedMissions_LoadCleanAndAreAllReachedFromTheStartUpLoad) {
    auto r = MissionLoader::Load(DataDir::SourceTree(), ShippedContent()->layout.get());
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.missions->size(), 30u);
    for (int n = 1; n <= 30; ++n) {
        const MissionPlan* m = ShippedContent()->Mission(n);
        ASSERT_NE(m, nullptr) << n;
        EXPECT_EQ(m->number, n);
        // Demands exactly one of the two goals. With a destination alone the sides are false and
        // true, with a rescue alone true and false. With both goals, or with neither, the sides
        // are equal and the check fails.
        EXPECT_NE(m->destination.empty(), !m->rescueLevel()) << n;
    }
    // The numbers just outside 1 to 30 must give null, not a neighbouring mission.
    EXPECT_EQ(ShippedContent()->Mission(0), nullptr);
    EXPECT_EQ(ShippedContent()->Mission(31), nullptr);
}

TEST(MissionLoader, GoodFile_KeepsWhatItSays) {
    std::string error;
    auto m = Parse(kGood, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->start, "HomeAirport");
    EXPECT_EQ(m->destination, "HarbourAirport");
    EXPECT_FALSE(m->rescueLevel());
    EXPECT_EQ(m->countdown, 90);
    EXPECT_EQ(m->sky, MissionPlan::Sky::Dusk);
    ASSERT_EQ(m->route.size(), 1u);
    ASSERT_EQ(m->rings.size(), 1u);
    EXPECT_EQ(m->rings[0].heading, 120);
    EXPECT_FALSE(m->tutorial);

    auto rescue = Parse(R"({ "mission": 4, "start": "HomeAirport", "rescue": { "kind": "drowning", "x": 1500, "z": -9500 } })",
                        error);
    ASSERT_TRUE(rescue) << error;
    ASSERT_TRUE(rescue->rescueLevel());
    EXPECT_EQ(rescue->rescue->kind, MissionPlan::Rescue::Drowning);
    EXPECT_EQ(rescue->rescue->z, -9500);
    // This text has no countdown, so the mission is not timed.
    EXPECT_FALSE(rescue->timed());
}

TEST(MissionLoader, BrokenFiles_NameTheFieldAndTheReason) {
    struct Case {
        std::string text;
        int number;
        std::string says;
    };
    // Ends in a comma inside an open object; each case adds its own fields and the closing brace.
    const std::string start = R"({ "mission": 4, "start": "HomeAirport", )";
    // In the first row the text says mission 5 while number 4 is asked for. The tutorial row gives
    // neither a destination nor a rescue, and the row before the shark-free ones gives both, so
    // the either-or rule is tested from both sides.
    const std::vector<Case> cases = {
        {R"({ "mission": 5, "start": "HomeAirport", "destination": "HarbourAirport" })", 4,
         "mission04.json: mission: this file holds mission 4, got 5"},
        {start + R"("destination": "Atlantis" })", 4, "destination: no airport \"Atlantis\" in the world"},
        {start + R"("destination": "HarbourAirport", "countdown": 5 })", 4, "countdown: expected a number from 30 to 600"},
        {start + R"("destination": "HarbourAirport", "countdown": "soon" })", 4, "countdown"},
        {start + R"("destination": "HomeAirport" })", 4, "destination: the plane starts there"},
        {start + R"("sky": "green", "destination": "HarbourAirport" })", 4, "sky"},
        {start + R"("destination": "HarbourAirport", "rescue": { "kind": "boat", "x": 7500, "z": 1500 } })", 4,
         "rescue: a mission either lands on an airport"},
        {start + R"("tutorial": true })", 4, "destination: a mission either lands on an airport"},
        {start + R"("rescue": { "kind": "shark", "x": 7500, "z": 1500 } })", 4, "rescue.kind"},
        {start + R"("rescue": { "kind": "boat", "x": 0, "z": 0 } })", 4, "rescue.x: (0, 0) is not open sea"},
        {start + R"("rescue": { "kind": "boat", "x": 99000, "z": 0 } })", 4, "lies outside the world"},
        {start + R"("destination": "HarbourAirport", "route": [[0, 300, 0]] })", 4, "route[0]: "},
        {start + R"("destination": "HarbourAirport", "rings": [ { "at": [7500, 20, 1500] } ] })", 4, "rings[0].at: "},
        {start + R"("destination": "HarbourAirport", "rings": [ { "at": [7500, 200, 1500], "spin": 1 } ] })", 4,
         "rings[0].spin"},
        {start + R"("destination": "HarbourAirport", "clock": 90 })", 4, "clock"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the one before cannot satisfy the search.
        std::string error;
        auto m = Parse(c.text, error, c.number);
        EXPECT_FALSE(m) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << "expected \"" << c.says << "\" in: " << error;
    }
}

}  // namespace
}  // namespace sky
