/*
 * Checks the plane reader from two sides: a small document written here is damaged one field at a
 * time, and the game's own planes.json is read from the source tree. Each damaged copy goes
 * through PlaneLoader::Parse as text and must come back with an error that starts with the file,
 * the field and the reason. The undamaged document then shows the values read and the defaults.
 * The shipped list is held to rules about order, price and variety, and is compared with what the
 * loaded game content returns by plane number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "content/planes/PlaneLoader.hpp"
#include "content/DataDir.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky {
namespace {

using Json = nlohmann::json;

// The cases below edit these planes by index, so their order matters. "One" leaves out rearWheels,
// engines, camera and price, which lets the defaults be checked on it, while "Two" gives all of
// these but the price.
Json GoodPlanes() {
    return Json::parse(R"({"planes": [
      {"name": "One", "role": "Trainer", "mass": 20000, "maxSpeed": 260, "maxSteerAngle": 30, "maxTakeOffAngle": 15,
       "maxTurnAngle": 40, "minDrag": 0.5, "brakeDrag": 3, "dragWhileLanding": 1,
       "meter": {"low": "#5ec8ff", "medium": "#6ee07a", "high": "#ff6a4d"}, "gear": "fixed",
       "length": 11, "span": 15, "colors": {"body": "#ffffff", "wing": "#f2c230", "trim": "#d8402c"}},
      {"name": "Two", "role": "Jet", "mass": 16000, "maxSpeed": 640, "maxSteerAngle": 45, "maxTakeOffAngle": 24,
       "maxTurnAngle": 60, "minDrag": 0.25, "brakeDrag": 4, "dragWhileLanding": 0.8,
       "meter": {"low": "#9ad0ff", "medium": "#ffd24d", "high": "#ff3d3d"}, "gear": "retractable", "rearWheels": 4,
       "length": 17, "span": 11, "engines": "intake", "colors": {"body": "#8a96a3", "wing": "#6f7b88", "trim": "#ffcc33"},
       "camera": [0, 8, -38]}
    ]})");
}

TEST(PlaneLoader, Parse_RejectsBrokenPlanesNamingFileFieldAndReason) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* error;
    };
    // Indices in the messages count from 0, so planes[1] is "Two". The "typo" case adds maxSped
    // beside the intact maxSpeed, because operator[] inserts a missing key; the fault is therefore
    // an unknown field and not a missing one.
    const Case cases[] = {
        {"no planes", [](Json& j) { j["planes"] = Json::array(); },
         "data/planes.json: planes: expected at least 1 entries, got 0"},
        {"mass as a word", [](Json& j) { j["planes"][1]["mass"] = "heavy"; },
         "data/planes.json: planes[1].mass: expected a number from 100 to 10000000, got \"heavy\""},
        {"a turn limit of 0", [](Json& j) { j["planes"][0]["maxTurnAngle"] = 0; },
         "data/planes.json: planes[0].maxTurnAngle: expected a number from 1 to 180, got 0"},
        {"a steer limit of 0", [](Json& j) { j["planes"][0]["maxSteerAngle"] = 0; },
         "data/planes.json: planes[0].maxSteerAngle: expected a number from 1 to 90, got 0"},
        {"odd rear wheels", [](Json& j) { j["planes"][1]["rearWheels"] = 3; },
         "data/planes.json: planes[1].rearWheels: expected 2, 4 or 6, got 3"},
        {"a meter colour missing", [](Json& j) { j["planes"][0]["meter"].erase("medium"); },
         "data/planes.json: planes[0].meter.medium: missing"},
        {"unknown gear", [](Json& j) { j["planes"][0]["gear"] = "skids"; },
         "data/planes.json: planes[0].gear: expected one of fixed, retractable, got \"skids\""},
        {"camera of two numbers", [](Json& j) { j["planes"][1]["camera"] = Json::array({0, 8}); },
         "data/planes.json: planes[1].camera: expected [x, y, z], got [0,8]"},
        {"name twice", [](Json& j) { j["planes"][1]["name"] = "One"; },
         "data/planes.json: planes[1].name: the name \"One\" is used twice"},
        {"typo", [](Json& j) { j["planes"][0]["maxSped"] = 200; }, "data/planes.json: planes[0].maxSped: unknown field"},
        {"a negative price", [](Json& j) { j["planes"][1]["price"] = -500; },
         "data/planes.json: planes[1].price: expected"},
        {"a price past any balance", [](Json& j) { j["planes"][1]["price"] = 3000000000.0; },
         "data/planes.json: planes[1].price: expected"},
        {"a price in words", [](Json& j) { j["planes"][1]["price"] = "cheap"; },
         "data/planes.json: planes[1].price: expected"},
    };
    // Every case starts from a fresh document, so one case's damage can't reach the next.
    for (const Case& c : cases) {
        Json j = GoodPlanes();
        c.breakIt(j);
        auto r = PlaneLoader::Parse(j.dump(), "data/planes.json");
        EXPECT_FALSE(r) << c.what;
        // rfind with position 0 can match only at the start, so this is a prefix test. The price
        // cases stop at "expected" and leave the rest of the wording open.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << "\n  got: " << r.error;
    }
    // The same document unbroken must pass, which ties each rejection above to its single change.
    auto good = PlaneLoader::Parse(GoodPlanes().dump(), "data/planes.json");
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ((*good.planes)[1].rearWheels, 4);
    EXPECT_EQ((*good.planes)[1].cameraOffset, (Vector3{0, 8, -38}));
    EXPECT_EQ((*good.planes)[0].engines, PlaneConfig::Engines::Nose) << "a nose propeller unless told otherwise";
    EXPECT_EQ((*good.planes)[0].price, 0) << "a plane without a price is free";
}

TEST(PlaneLoader, Load_TheGamesPlanesAreSixDistinctOnesWithAFixedGearTrainerFirst) {
    auto r = PlaneLoader::Load(DataDir::SourceTree());
    ASSERT_TRUE(r) << r.error;
    const auto& planes = *r.planes;
    // An assertion that stops the test, since the lines below index into the list.
    ASSERT_GE(planes.size(), 6u);
    EXPECT_FALSE(planes[0].retractableGear) << "plane 1 has no gear button, so its gear is fixed";
    for (std::size_t i = 1; i < planes.size(); ++i) EXPECT_TRUE(planes[i].retractableGear) << planes[i].name;
    // Pairs are compared as a whole: two planes may share a mass or a top speed, but not both.
    std::set<std::pair<float, float>> tunings;
    std::set<int> engineKinds;
    for (const auto& p : planes) {
        tunings.insert({p.mass, p.maxSpeed});
        engineKinds.insert(static_cast<int>(p.engines));
    }
    EXPECT_EQ(tunings.size(), planes.size()) << "no two planes share mass and top speed";
    // Strictly rising, so two neighbours with equal prices fail too.
    for (std::size_t i = 1; i < planes.size(); ++i)
        EXPECT_GT(planes[i].price, planes[i - 1].price) << planes[i].name << ": the hangar's prices rise along the row";
    EXPECT_GE(engineKinds.size(), 4u) << "props, twins, jets and more";
    // Plane() counts from 1 while the vector counts from 0, so Plane(1) is planes[0].
    EXPECT_EQ(ShippedContent()->Plane(1)->name, planes[0].name);
    EXPECT_EQ(ShippedContent()->Plane(99)->name, planes[0].name) << "an unknown number flies plane 1";
}

}  // namespace
}  // namespace sky
