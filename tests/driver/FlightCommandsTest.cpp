// The fly command's errors: bad lines before anything runs, and no level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/Driver.hpp"
#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

using driver::Driver;
using ::testing::HasSubstr;

// The one scene holds a bare root and no level or plane, so fly can get no further than its
// argument checks or its search for something to fly.
class FlightCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScenes({{"MainMenu", [](Scene&) { Entity::Create("MainMenu"); }}});
        world.store();
    }
    int Run(const std::string& script) {
        err.str({});
        Driver driver([this] { world.Frame(); }, out, err);
        return driver.RunText(script, "fly.txt");
    }
    TestWorld world;
    std::ostringstream out, err;
};

TEST_F(FlightCommandsTest, BadLinesAreNamedBeforeTheScriptRuns) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The accepted form is an optional time limit and an optional --crash. "10 20" is refused as a
    // second limit, while "10 --crash 5" is already refused for its number of arguments.
    const Case cases[] = {
        {"fly --dive", "\"--dive\" is neither --crash nor a number of seconds"},
        {"fly 0", "the time limit is more than 0 and at most a day (86400 s), got 0"},
        {"fly 86401", "at most a day"},
        {"fly 1e308", "at most a day"},
        {"fly 10 20", "a second time limit \"20\""},
        {"fly --crash --crash", "--crash is given twice"},
        {"fly 10 --crash 5", "too many arguments"},
    };
    for (const Case& c : cases) {
        const int frameBefore = Time::frameCount;
        EXPECT_EQ(Run("frames 2\n" + std::string(c.line) + "\n"), Driver::kError) << c.line;
        EXPECT_THAT(err.str(), HasSubstr("fly.txt:2: error: " + std::string(c.line))) << c.line;
        EXPECT_THAT(err.str(), HasSubstr(c.error)) << c.line;
        // The good first line would add two frames, so an unchanged count proves that the whole
        // script was checked before it started.
        EXPECT_EQ(Time::frameCount, frameBefore) << c.line;
    }
}

TEST_F(FlightCommandsTest, WithoutALevelThereIsNothingToFly) {
    // Both lines are well formed, so the error comes from running fly. The unchanged frame count
    // shows that it gives up before stepping the game, with kError and not a failed expectation.
    for (const char* line : {"fly", "fly --crash 30"}) {
        const int frameBefore = Time::frameCount;
        EXPECT_EQ(Run(line), Driver::kError) << line;
        EXPECT_THAT(err.str(), HasSubstr(std::string("fly.txt:1: error: ") + line +
                                         ": no level is playing with a plane to fly (the active scene is \"MainMenu\")"));
        EXPECT_EQ(Time::frameCount, frameBefore) << line;
    }
}

}  // namespace
}  // namespace sky
