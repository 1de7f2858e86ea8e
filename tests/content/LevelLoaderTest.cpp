/*
 * Checks that level files are read into plans and tested against the shipped world. Small helpers
 * assemble a Free_Mode file from a good level, so a case can swap in one bad task or add one field
 * and leave the rest valid. The tests cover the shipped files, the values and defaults of a good
 * file, the words for the sky, a long table of faults and a file that does not exist. Parse and
 * Load take the world as a raw pointer, which the tests obtain from the layout they hold in a
 * local variable.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/LevelLoader.hpp"
#include "content/DataDir.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky {
namespace {

// One Free_Mode level, good as it stands; each case below breaks one part of it.
std::string FreeFile(const std::string& level) {
    return R"({ "mode": "Free_Mode", "levels": [ )" + level + " ] }";
}

const std::string kTower = R"("tower": [ { "text": "Tower: cleared.", "time": 0, "hideDelay": 6 } ])";

// `extra` lands behind the tasks array, inside the level object, so it must begin with a comma.
// For example, `, "clock": 100` adds a clock to the level and not to a task.
std::string Level(const std::string& tasks, const std::string& extra = "") {
    return R"({ "title": "T", "story": "A short story.", "start": "HomeAirport", )" + kTower + R"(, "tasks": [ )" +
           tasks + " ]" + extra + " }";
}

// Holds just what a land task needs here, so it serves both as filler in the broken files and as
// the input for checking defaults.
const std::string kLand = R"({ "kind": "land", "airport": "HarbourAirport", "text": "Land" })";

TEST(LevelLoader, ShippedFiles_LoadCleanAgainstTheWorld) {
    auto world = ShippedContent()->layout;
    ASSERT_TRUE(world);
    for (int mode : {1, 2, 3}) {
        // Loads each file afresh and then compares it with the content loaded at start-up, so a
        // mode left out there is noticed even when its file is good.
        auto r = LevelLoader::Load(DataDir::SourceTree(), mode, world.get());
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.plan->mode, mode);
        EXPECT_EQ(static_cast<int>(r.plan->levels.size()), LevelLoader::LevelCount(mode));
        ASSERT_TRUE(ShippedContent()->Levels(mode)) << "the start-up load holds every mode";
        EXPECT_EQ(ShippedContent()->Levels(mode)->levels.size(), r.plan->levels.size());
    }
}

TEST(LevelLoader, GoodFile_KeepsWhatItSays) {
    auto world = ShippedContent()->layout;
    // The values differ from the defaults checked further down, such as a minTime of 6 against 10
    // and a maxSpeed of 80 against 100, so a field that was ignored cannot pass by luck.
    const std::string tasks =
        R"({ "kind": "land", "airport": "HomeAirport", "landingHeading": 0, "minTime": 6, "maxSpeed": 80,
             "text": "Land home", "clock": 90, "route": [[0, 400, -6000], [0, 350, -4700]],
             "calls": [ { "at": [0, 350, -4700], "text": "Runway ahead" } ],
             "cutscene": { "time": 3, "caption": "Done" } })";
    auto r = LevelLoader::Parse(FreeFile(Level(tasks, R"(, "sky": "night", "rings": [ { "at": [3500, 250, 0] } ])")),
                                "free.json", world.get());
    ASSERT_TRUE(r) << r.error;
    const LevelPlan::Level& l = r.plan->levels[0];
    EXPECT_EQ(l.sky, LevelPlan::Sky::Night);
    ASSERT_EQ(l.tower.size(), 1u);
    EXPECT_EQ(l.tower[0].hideDelay, 6);
    ASSERT_EQ(l.tasks.size(), 1u);
    const LevelPlan::Task& t = l.tasks[0];
    EXPECT_EQ(t.place, "HomeAirport");
    EXPECT_EQ(t.landingHeading, 0);
    EXPECT_EQ(t.minTime, 6);
    EXPECT_EQ(t.maxSpeed, 80);
    EXPECT_EQ(t.clock, 90);
    // The level itself sets no clock, so the 90 has to come from its task.
    EXPECT_EQ(l.FirstClock(), 90);
    ASSERT_EQ(t.route.size(), 2u);
    // Points are written as [x, y, z], so -4700, the third number of the second point, is its z.
    EXPECT_EQ(t.route[1].z, -4700);
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].radius, 150) << "the default";
    ASSERT_TRUE(t.cutscene);
    // The cutscene gives a time and a caption but no `from`, which must stay unset and not turn
    // into some default.
    EXPECT_FALSE(t.cutscene->from);
    ASSERT_EQ(l.rings.size(), 1u);

    // Defaults for what a land task leaves out.
    auto plain = LevelLoader::Parse(FreeFile(Level(kLand)), "free.json", world.get());
    ASSERT_TRUE(plain) << plain.error;
    EXPECT_EQ(plain.plan->levels[0].tasks[0].minTime, 10);
    EXPECT_EQ(plain.plan->levels[0].tasks[0].maxSpeed, 100);
    // The task names HarbourAirport, and the expected heading is taken from the world's runway
    // "Airport2", not written as a number, so it follows the world data.
    EXPECT_EQ(plain.plan->levels[0].tasks[0].landingHeading, world->FindRunway("Airport2")->heading);
    EXPECT_EQ(plain.plan->levels[0].sky, LevelPlan::Sky::Day);
}

// The time of day a level is flown at; a word it does not know is refused by name.
TEST(LevelLoader, Sky_TakesTheTimeOfDay) {
    auto world = ShippedContent()->layout;
    // "evening" and "dusk" are two words for the same sky, so five words lead to four values.
    struct Case {
        const char* sky;
        LevelPlan::Sky want;
    } cases[] = {{"day", LevelPlan::Sky::Day},     {"evening", LevelPlan::Sky::Dusk}, {"dusk", LevelPlan::Sky::Dusk},
                 {"night", LevelPlan::Sky::Night}, {"fog", LevelPlan::Sky::Fog}};
    for (const Case& k : cases) {
        auto r = LevelLoader::Parse(FreeFile(Level(kLand, fmt::format(R"(, "sky": "{}")", k.sky))), "free.json", world.get());
        ASSERT_TRUE(r) << k.sky << ": " << r.error;
        EXPECT_EQ(r.plan->levels[0].sky, k.want) << k.sky;
    }
    // The error must quote the refused word as well as name the field, so that whoever edits the
    // level can find it.
    auto bad = LevelLoader::Parse(FreeFile(Level(kLand, R"(, "sky": "midnight")")), "free.json", world.get());
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error.find("sky"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("midnight"), std::string::npos) << bad.error;
}

// Every fault names the file, the field and why.
TEST(LevelLoader, BrokenFiles_AreRefusedWithFileFieldAndReason) {
    auto world = ShippedContent()->layout;
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // Ten characters over the 190 that the expected message allows.
    const std::string longStory(200, 'a');
    // Each text should have a single fault, because a parser that stops at another one first would
    // report a different field. Two rows work as a pair: a lone checkpoint at (0, 300, 0) is
    // inside a hill, while the points at x -5000 and 5000 are joined by a line through that same
    // spot, so there the fault falls on route[1]. A heading of 150 is 90 degrees from both 60 and
    // 240, the two ways along the runway. Where a message goes on with details of the world, the
    // expected text stops early.
    const std::vector<Case> cases = {
        {"not JSON", "{ \"mode\": ", "levels.json: not valid JSON"},
        {"unknown mode", R"({ "mode": "Race", "levels": [] })",
         "levels.json: mode: expected one of Flight_Sim, Crash_Sim, Free_Mode, got \"Race\""},
        {"wrong level count", R"({ "mode": "Crash_Sim", "levels": [ )" + Level(kLand) + " ] }",
         "levels.json: levels: expected 10 levels for Crash_Sim, got 1"},
        {"typo in a field", FreeFile(R"({ "titel": "T" })"), "levels.json: levels[0].titel: unknown field (known: title, story"},
        {"minTime in words",
         FreeFile(Level(R"({ "kind": "land", "airport": "HarbourAirport", "text": "L", "minTime": "ten" })")),
         "levels.json: levels[0].tasks[0].minTime: expected a number of seconds, got \"ten\""},
        {"negative clock", FreeFile(Level(kLand, R"(, "clock": -5)")),
         "levels.json: levels[0].clock: expected a number of seconds from 10 to 3600, got -5"},
        {"story too long to type", FreeFile(R"({ "title": "T", "story": ")" + longStory + R"(", "start": "HomeAirport", )" +
                                            kTower + R"(, "tasks": [ )" + kLand + " ] }"),
         "levels.json: levels[0].story: 200 characters take 10.1 s to type, but the story panel closes after 10 s; "
         "keep it to 190"},
        {"unknown airport", FreeFile(Level(R"({ "kind": "land", "airport": "Moon", "text": "L" })")),
         "levels.json: levels[0].tasks[0].airport: no airport \"Moon\" in the world (airports: HomeAirport, "
         "HarbourAirport, PalmStrip, VolcanoStrip, CliffsStrip)"},
        {"unknown start", FreeFile(R"({ "title": "T", "story": "S", "start": "Nowhere", )" + kTower +
                                   R"(, "tasks": [ )" + kLand + " ] }"),
         "levels.json: levels[0].start: no airport \"Nowhere\""},
        {"landing across the runway",
         FreeFile(Level(R"({ "kind": "land", "airport": "HarbourAirport", "landingHeading": 150, "text": "L" })")),
         "levels.json: levels[0].tasks[0].landingHeading: HarbourAirport runs 60 or 240 degrees, got 150"},
        {"a house that cannot fall",
         FreeFile(Level(R"({ "kind": "building", "building": "Hangar", "text": "B", "route": [[0, 600, 0]] })")),
         "levels.json: levels[0].tasks[0].building: no demolishable building \"Hangar\" in the world (buildings: "
         "OldWarehouse"},
        {"unknown target",
         FreeFile(Level(R"({ "kind": "target", "target": "Moon", "text": "T", "route": [[0, 600, 0]] })")),
         "levels.json: levels[0].tasks[0].target: no target \"Moon\" in the world (targets: Lighthouse"},
        {"a crash before the last task",
         FreeFile(Level(R"({ "kind": "target", "target": "Lighthouse", "text": "T", "route": [[0, 600, 0]] }, )" + kLand)),
         "levels.json: levels[0].tasks[0].kind: a target task must be the level's last: the plane does not survive it"},
        {"a crash with nothing to reveal it",
         FreeFile(Level(R"({ "kind": "building", "building": "OldWarehouse", "text": "B" })")),
         "levels.json: levels[0].tasks[0].route: a building task needs at least one checkpoint"},
        {"a field of another kind",
         FreeFile(Level(R"({ "kind": "land", "airport": "HarbourAirport", "target": "Lighthouse", "text": "L" })")),
         "levels.json: levels[0].tasks[0].target: only a target task has it, this is a land task"},
        {"two clocks", FreeFile(Level(R"({ "kind": "land", "airport": "HarbourAirport", "text": "L", "clock": 60 })",
                                      R"(, "clock": 100)")),
         "levels.json: levels[0].tasks[0].clock: the level already has a clock"},
        {"checkpoint in a hill",
         FreeFile(Level(R"({ "kind": "land", "airport": "HarbourAirport", "text": "L", "route": [[0, 300, 0]] })")),
         "levels.json: levels[0].tasks[0].route[0]: "},
        {"way through a hill",
         FreeFile(Level(R"({ "kind": "land", "airport": "HarbourAirport", "text": "L",
                              "route": [[-5000, 300, 0], [5000, 300, 0]] })")),
         "levels.json: levels[0].tasks[0].route[1]: the way from route[0] passes"},
        {"checkpoint as a pair",
         FreeFile(Level(R"({ "kind": "land", "airport": "HarbourAirport", "text": "L", "route": [[0, 300]] })")),
         "levels.json: levels[0].tasks[0].route[0]: expected [x, y, z], got [0,300]"},
        {"ship on land",
         FreeFile(Level(R"({ "kind": "ship", "path": [[0, 0], [0, -9000]], "text": "S", "route": [[0, 600, -6000]] })")),
         "levels.json: levels[0].tasks[0].path[0]: (0, 0) is not open sea"},
        {"off the map", FreeFile(Level(kLand, R"(, "rings": [ { "at": [90000, 300, 0] } ])")),
         "levels.json: levels[0].rings[0].at: (90000, 0) lies outside the world"},
        {"no tower lines", FreeFile(R"({ "title": "T", "story": "S", "start": "HomeAirport", "tower": [], "tasks": [ )" +
                                    kLand + " ] }"),
         "levels.json: levels[0].tower: expected at least 1 entries, got 0"},
        {"cutscene without time",
         FreeFile(Level(R"({ "kind": "land", "airport": "HarbourAirport", "text": "L", "cutscene": { "caption": "C" } })")),
         "levels.json: levels[0].tasks[0].cutscene.time: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = LevelLoader::Parse(c.text, "levels.json", world.get());
        EXPECT_FALSE(r);
        // A search, not a full comparison, since many expected texts are just the beginning of the
        // message.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST(LevelLoader, MissingFile_NamesIt) {
    // No world is passed here: the file cannot be read, so there is nothing to check against one.
    // Mode 3 is the one kept in free_mode.json.
    auto r = LevelLoader::Load(DataDir("/no/such"), 3);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("/no/such/levels/free_mode.json: cannot be read"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace sky
