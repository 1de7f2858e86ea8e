/*
 * Tests how the world description is read and where the data folder is found. A small sound world
 * is damaged in one place per case and passed as text to WorldLoader::Parse, whose message must
 * start with file, field and reason; left whole, it shows the values and defaults that come out.
 * Load is then tried on the game's own folder and on one that does not exist. The last test
 * changes an environment variable of the whole process to check the order in which DataDir::Find
 * looks, and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/DataDir.hpp"
#include "content/world/WorldLoader.hpp"

namespace sky {
namespace {

using Json = nlohmann::json;

// A small world that passes every check; each case breaks one thing.
Json GoodWorld() {
    // The positions are chosen for the cases. B lies at (9000, 0) with radius 1500, so a boat at
    // (9000, 500) is only 500 from its centre and runs aground. An airport's x and z count from
    // its island's centre: PortB at x = 200 is on B, and moved to 5000 it is off. Island A names
    // no shape, PortA no elevation and the shed no demolishable flag, which leaves their defaults
    // to be seen.
    return Json::parse(R"({
      "seed": 3,
      "sea": {"level": 12},
      "terrain": {"cellSize": 100, "bands": [{"from": -100, "color": "#d6c48a"}, {"from": 20, "color": "#69a34a"}]},
      "islands": [
        {"name": "A", "x": 0, "z": 0, "radius": 2000, "height": 300},
        {"name": "B", "x": 9000, "z": 0, "radius": 1500, "height": 200, "shape": "cone"},
        {"name": "C", "x": 0, "z": 9000, "radius": 1200, "height": 30, "shape": "atoll", "palms": true}
      ],
      "airports": [
        {"name": "PortA", "island": "A", "tag": "Airport1", "x": 0, "z": 0, "heading": 90, "length": 1500, "width": 80},
        {"name": "PortB", "island": "B", "tag": "Airport2", "x": 200, "z": 0, "heading": 0, "length": 1200, "width": 60}
      ],
      "towns": [{"name": "TownA", "island": "A", "x": 800, "z": 800, "radius": 300, "houses": 3,
                 "buildings": [{"name": "Shed", "x": 10, "z": 10, "width": 40, "depth": 30, "height": 20}]}],
      "targets": [{"name": "Beacon", "island": "B", "x": -300, "z": 300, "kind": "mast"}],
      "boats": [{"name": "Tug", "kind": "sailboat", "speed": 10, "path": [[4500, 0], [4500, 3000]]}]
    })");
}

struct Case {
    const char* what;
    // Changes the copy it is given in one place, so the expected message has a single cause.
    std::function<void(Json&)> breakIt;
    const char* error;  // the whole message, or its start
};

TEST(WorldLoader, Parse_RejectsBrokenFilesNamingFileFieldAndReason) {
    // Names are shared between kinds of things: an airport called "A" clashes with the island "A".
    // A missing seed is reported as a wrong value, "got null", while a missing sea level is
    // reported as "missing". The runway case sets elevation 5 against the sea level 12 of the
    // sound world. A building's x counts from its town's centre, so 900 falls outside the radius
    // of 300.
    const Case cases[] = {
        {"word for a radius", [](Json& j) { j["islands"][2]["radius"] = "big"; },
         "data/world.json: islands[2].radius: expected a positive number, got \"big\""},
        {"negative radius", [](Json& j) { j["islands"][0]["radius"] = -5; },
         "data/world.json: islands[0].radius: expected a positive number, got -5"},
        {"sea level missing", [](Json& j) { j["sea"].erase("level"); }, "data/world.json: sea.level: missing"},
        {"no seed", [](Json& j) { j.erase("seed"); },
         "data/world.json: seed: expected a whole number of zero or more, got null"},
        {"negative seed", [](Json& j) { j["seed"] = -1; }, "data/world.json: seed: expected a whole number"},
        {"typo in a field", [](Json& j) { j["islands"][1]["radus"] = 5; },
         "data/world.json: islands[1].radus: unknown field"},
        {"unknown shape", [](Json& j) { j["islands"][1]["shape"] = "donut"; },
         "data/world.json: islands[1].shape: expected one of hills, cone, plateau, atoll, reef, got \"donut\""},
        {"islands not a list", [](Json& j) { j["islands"] = 4; }, "data/world.json: islands: expected a list, got 4"},
        {"no islands", [](Json& j) { j["islands"] = Json::array(); },
         "data/world.json: islands: expected at least 1 entries, got 0"},
        {"an island that is not an object", [](Json& j) { j["islands"][1] = "B"; },
         "data/world.json: islands[1]: expected an object, got \"B\""},
        {"name used twice", [](Json& j) { j["airports"][1]["name"] = "A"; },
         "data/world.json: airports[1].name: the name \"A\" is used twice"},
        {"airport on no island", [](Json& j) { j["airports"][0]["island"] = "Atlantis"; },
         "data/world.json: airports[0].island: no island is named \"Atlantis\""},
        {"airport out at sea", [](Json& j) { j["airports"][1]["x"] = 5000; },
         "data/world.json: airports[1].x: (5000, 0) lies off B (radius 1500)"},
        {"airport tag without a number", [](Json& j) { j["airports"][0]["tag"] = "Airport"; },
         "data/world.json: airports[0].tag: expected a tag like \"Airport2\", got \"Airport\""},
        {"airport tag used twice", [](Json& j) { j["airports"][1]["tag"] = "Airport1"; },
         "data/world.json: airports[1].tag: the tag \"Airport1\" is used twice"},
        {"runway under the sea", [](Json& j) { j["airports"][0]["elevation"] = 5; },
         "data/world.json: airports[0].elevation: a runway at 5 would be under the sea (level 12)"},
        {"runway too short", [](Json& j) { j["airports"][0]["length"] = 50; },
         "data/world.json: airports[0].length: expected a number from 200 to 10000, got 50"},
        {"bands out of order", [](Json& j) { j["terrain"]["bands"][1]["from"] = -200; },
         "data/world.json: terrain.bands[1].from: bands must rise"},
        {"bad colour", [](Json& j) { j["terrain"]["bands"][0]["color"] = "green"; },
         "data/world.json: terrain.bands[0].color: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"green\""},
        {"bad hex digit", [](Json& j) { j["terrain"]["bands"][0]["color"] = "#12345g"; },
         "data/world.json: terrain.bands[0].color: expected a colour"},
        {"building outside its town", [](Json& j) { j["towns"][0]["buildings"][0]["x"] = 900; },
         "data/world.json: towns[0].buildings[0].x: lies outside its town (radius 300)"},
        {"fractional house count", [](Json& j) { j["towns"][0]["houses"] = 2.5; },
         "data/world.json: towns[0].houses: expected a whole number from 0 to 500, got 2.5"},
        {"target of no kind", [](Json& j) { j["targets"][0].erase("kind"); },
         "data/world.json: targets[0].kind: missing"},
        {"boat route over land", [](Json& j) { j["boats"][0]["path"][1] = Json::array({9000, 500}); },
         "data/world.json: boats[0].path[1]: (9000, 500) runs aground on B"},
        {"boat route of one point", [](Json& j) { j["boats"][0]["path"] = Json::array({Json::array({4500, 0})}); },
         "data/world.json: boats[0].path: expected at least 2 points, got 1"},
        {"point without z", [](Json& j) { j["boats"][0]["path"][0] = Json::array({4500}); },
         "data/world.json: boats[0].path[0]: expected a point [x, z], got [4500]"},
    };
    // The world is built anew for each case, so the changes don't add up.
    for (const Case& c : cases) {
        Json j = GoodWorld();
        c.breakIt(j);
        auto r = WorldLoader::Parse(j.dump(), "data/world.json");
        EXPECT_FALSE(r) << c.what;
        // Position 0 makes this a test of the start of the message only, which lets several cases
        // give a shortened text.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << "\n  got: " << r.error;
    }
}

TEST(WorldLoader, Parse_ReadsAGoodFileWithItsDefaults) {
    auto r = WorldLoader::Parse(GoodWorld().dump(), "data/world.json");
    // Stops the test on a fault, since r.world is dereferenced next.
    ASSERT_TRUE(r) << r.error;
    const WorldConfig& w = *r.world;
    EXPECT_EQ(w.seed, 3u);
    EXPECT_FLOAT_EQ(w.sea.level, 12);
    // The count is settled before the elements are read by index.
    ASSERT_EQ(w.islands.size(), 3u);
    EXPECT_EQ(w.islands[0].shape, WorldConfig::Shape::Hills) << "hills unless told otherwise";
    EXPECT_EQ(w.islands[2].shape, WorldConfig::Shape::Atoll);
    EXPECT_TRUE(w.islands[2].palms);
    // A negative elevation stands for one that was not given, so code that uses the field has to
    // check its sign before taking it as a height.
    EXPECT_LT(w.airports[0].elevation, 0) << "no elevation: the ground decides";
    EXPECT_TRUE(w.towns[0].buildings[0].demolishable) << "a named building is demolishable unless told otherwise";
    // The index is the island's place in the file, counted from 0. An unknown name gives -1, which
    // must be ruled out before it is used as an index.
    EXPECT_EQ(w.IslandIndex("B"), 1);
    EXPECT_EQ(w.IslandIndex("Z"), -1);
}

TEST(WorldLoader, Parse_NamesTheFileOnASyntaxFault) {
    // The text breaks off after a comma inside the object. The comparison ends at "parse error",
    // so the JSON library's own details after it may vary.
    auto r = WorldLoader::Parse("{ \"seed\": 3, ", "data/world.json");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error.rfind("data/world.json: not valid JSON: parse error", 0), 0u) << r.error;
}

TEST(WorldLoader, Load_TheGamesWorldFileIsSound) {
    auto r = WorldLoader::Load(DataDir::SourceTree());
    ASSERT_TRUE(r) << r.error;
    // The level is pinned to a number because other values depend on it; a change in the world
    // file has to go together with them.
    EXPECT_FLOAT_EQ(r.world->sea.level, 12) << "splash heights assume the sea at 12";
    EXPECT_GE(r.world->airports.size(), 4u);
}

TEST(WorldLoader, Load_AMissingFileSaysWhereToLook) {
    auto r = WorldLoader::Load(DataDir("/nonexistent"));
    EXPECT_FALSE(r);
    // Searched for anywhere in the message, so text before or after it is allowed. It must hold
    // the full path, the folder in use and both ways to choose another.
    EXPECT_NE(r.error.find("/nonexistent/world.json: cannot be read (the data folder is /nonexistent; --game-data DIR "
                           "or SKYHOP_DATA_DIR names another)"),
              std::string::npos)
        << r.error;
}

TEST(DataDir, Find_TheCommandLineThenTheEnvironmentThenTheSourceTree) {
    const char* was = std::getenv("SKYHOP_DATA_DIR");
    // Copied at once, because changing the environment may invalidate the pointer from getenv.
    // Later, was only tells whether the variable had been set at all.
    std::string saved = was ? was : "";
    ::unsetenv("SKYHOP_DATA_DIR");
    // With the variable removed and no argument given, only the last choice, the source tree, is
    // left.
    const DataDir found = DataDir::Find();
    EXPECT_TRUE(std::filesystem::exists(found.File("world.json"))) << found.root();
    EXPECT_EQ(found.DisplayName(found.File("world.json")), "data/world.json");
    EXPECT_EQ(found.DisplayName("/elsewhere/world.json"), "/elsewhere/world.json") << "a file outside keeps its path";
    ::setenv("SKYHOP_DATA_DIR", "/tmp/elsewhere", 1);
    // The test never creates this folder, yet Find must return it as named and not move on to the
    // source tree.
    EXPECT_EQ(DataDir::Find().root(), std::filesystem::path("/tmp/elsewhere"));
    // The variable is still set here, so the result shows that the argument comes before it.
    EXPECT_EQ(DataDir::Find("/tmp/given").root(), std::filesystem::path("/tmp/given")) << "the command line wins";
    // Other tests in the same program see the same environment, so the old state has to return,
    // including the case of no variable at all. The checks above are EXPECTs, which carry on after
    // a failure; an ASSERT would leave early and skip this step.
    if (was) ::setenv("SKYHOP_DATA_DIR", saved.c_str(), 1);
    else ::unsetenv("SKYHOP_DATA_DIR");
}

}  // namespace
}  // namespace sky
