#include "driver/Demo.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scenes/Gameplay.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky::driver {
namespace {

// Watched in the window, the demo names the moments worth a picture, each
// once and in the order they happen, and still ends on the outcome.
TEST(DemoTest, WatchedRunTellsTheTakeOffTheCrashAndTheOutcomeOnce) {
    TestWorld w;
    w.store();
    w.LoadScenes({{"Startup", [](Scene&) {}}, {"Gameplay", [](Scene& s) { BuildGameplay(s, *ShippedContent()); }}});
    Demo::Options options;
    options.mode = 2;  // Crash_Sim level 1: into the lighthouse
    std::vector<std::string> moments;
    options.moment = [&](const std::string& what) { moments.push_back(what); };
    std::ostringstream out;
    EXPECT_EQ(Demo::Run([&] { w.Frame(); }, out, options), Demo::kComplete) << out.str();
    EXPECT_EQ(moments, (std::vector<std::string>{"airborne", "crash", "outcome"})) << out.str();
}

}  // namespace
}  // namespace sky::driver
