/*
 * Checks that the window's settings survive a round trip through their JSON file and that bad
 * content falls back to a window. Parse is tested on text alone; Save and Load then share one
 * file, where a fault must also reach the log.
 */
#include "platform/window/WindowSettings.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

TEST(WindowSettings, Parse_ReadsTheChoiceOrNamesTheFault) {
    struct Case {
        const char* text;
        bool fullscreen;
        const char* error;
    };
    const Case cases[] = {
        {R"({"fullscreen": true})", true, ""},
        {R"({"fullscreen": false})", false, ""},
        {"{}", false, ""},
        {R"({"fullscreen": "yes"})", false, "fullscreen: expected true or false"},
        {R"({"fulscreen": true})", false, "fulscreen: unknown field"},
        {R"(true)", false, "expected an object"},
        {R"({"fullscreen": tr)", false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        // Starts non-empty to prove that a successful parse clears it. Faults are matched by a
        // part of the message, since it may carry more detail.
        std::string error = "unset";
        WindowSettings s = WindowSettings::Parse(c.text, &error);
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
        if (*c.error) EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        else EXPECT_EQ(error, "") << c.text;
    }
}

TEST(WindowSettings, SaveLoad_KeepTheChoiceBetweenRuns) {
    TestWorld world;
    std::filesystem::path file = world.dataDir() / "cfg" / "window.json";
    EXPECT_FALSE(WindowSettings::Load(file).fullscreen);  // first run: quietly a window
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
    // The "cfg" directory is not there yet, so Save must create it.
    ASSERT_TRUE(WindowSettings{true}.Save(file));
    EXPECT_TRUE(WindowSettings::Load(file).fullscreen);

    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << "{\"fullscreen\": 1}";
    EXPECT_FALSE(WindowSettings::Load(file).fullscreen);
    EXPECT_TRUE(world.log().Contains(file.string() + ": fullscreen: expected true or false, got 1; opening in a window"));
}

}  // namespace
}  // namespace sky
