// What the outcome manager tells the world outside the level: the analytics
// service's events file and the rate-the-game popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/analytics/ByteBrewAnalytics.hpp"
#include "services/AnalyticsService.hpp"
#include "services/RatePrompt.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using Json = nlohmann::json;
using GamePlayManagerReportsTest = LevelTest;

std::vector<Json> Events(TestWorld& w) {
    std::vector<Json> out;
    std::ifstream in(w.dataDir() / AnalyticsService::kEventsFileName);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

// The reporter lives from the start-up scene on, so it has started (and
// named its level event) before any level begins.
void StartReporter(TestWorld& w) {
    w.store();
    w.Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    w.Frame();
}

void StoreLevel(TestWorld& w, int mode, int level, int plane) {
    w.store().SetInt("Mode", mode);
    w.store().SetInt("CurrentLevel" + std::to_string(mode), level);
    w.store().SetInt("Player", plane);
}

// The last two lines of the file: the progression event, then the custom one.
void ExpectLevelEvent(const std::vector<Json>& events, const char* status, const char* mode, const char* number,
                      const Json& params) {
    ASSERT_GE(events.size(), 2u);
    const Json& progression = events[events.size() - 2];
    const Json& custom = events.back();
    EXPECT_EQ(progression["kind"], "progression");
    EXPECT_EQ(progression["status"], status);
    EXPECT_EQ(progression["environment"], mode);
    EXPECT_EQ(progression["stage"], "Level");
    EXPECT_EQ(progression["value"], number);
    EXPECT_EQ(custom["kind"], "custom");
    EXPECT_EQ(custom["name"], "Level");
    EXPECT_EQ(custom["params"], params);
}

TEST_F(GamePlayManagerReportsTest, GamePlayManager_StartCompletionAndFailureReachTheEventsFile) {
    TestWorld w;
    StartReporter(w);
    StoreLevel(w, 2, 4, 2);
    LevelScene scene(w, Tasks(0));
    w.RealSeconds(AnalyticsService::initDelay() + 0.05);

    auto events = Events(w);
    ASSERT_EQ(events.size(), 2u);
    ExpectLevelEvent(events, "started", "Crash_Sim", "4",
                     {{"Mode", "Crash_Sim"}, {"Number", "4"}, {"SelectedPlane", "2"}, {"Status", "Started"}});
    EXPECT_TRUE(w.log().Contains("ByteBrew event : Level Started in Crash_Sim level number 4 Using Plane 2"));

    scene.manager->levelCompleted = true;
    scene.manager->LevelComplete();
    events = Events(w);
    ASSERT_EQ(events.size(), 4u);
    ExpectLevelEvent(events, "completed", "Crash_Sim", "4", {{"Mode", "Crash_Sim"}, {"Number", "4"}, {"Status", "Completed"}});
    EXPECT_TRUE(w.log().Contains("ByteBrew event : Level Completed in Crash_Sim level number 4"));

    // A done task keeps the failure panel away, never the report; each call reports.
    scene.manager->LevelFailed();
    scene.manager->LevelFailed();
    w.RealSeconds(1.9);
    EXPECT_EQ(Events(w).size(), 4u) << "the failure is reported with its panel, 2 s later";
    w.RealSeconds(0.2);
    events = Events(w);
    ASSERT_EQ(events.size(), 8u);
    ExpectLevelEvent(events, "failed", "Crash_Sim", "4", {{"Mode", "Crash_Sim"}, {"Number", "4"}, {"Status", "Failed"}});
    EXPECT_EQ(events[4]["status"], "failed");
    EXPECT_EQ(w.log().Count("ByteBrew event : Level Failed in Crash_Sim level number 4"), 2);
    EXPECT_FALSE(Shown(scene.refs->levelFailed));
}

// A stored mode outside 1-3 is reported by its digits.
TEST_F(GamePlayManagerReportsTest, GamePlayManager_ReportsAnOddModeByItsNumber) {
    TestWorld w;
    StartReporter(w);
    StoreLevel(w, 7, 3, 1);
    LevelScene scene(w, Tasks(0));
    scene.manager->LevelFailed();
    w.RealSeconds(2.1);
    auto events = Events(w);
    ASSERT_EQ(events.size(), 4u);
    ExpectLevelEvent(events, "failed", "7", "3", {{"Mode", "7"}, {"Number", "3"}, {"Status", "Failed"}});
    EXPECT_EQ(events[0]["environment"], "7");
    EXPECT_EQ(events[1]["params"]["Mode"], "7");
}

// Each level start counts one event for the popup; each completion asks it
// to show, and it appears once the popup's own rule lets it.
TEST_F(GamePlayManagerReportsTest, GamePlayManager_CountsForTheRatePopupAtStartAndAsksItToShowOnCompletion) {
    TestWorld w;
    StartReporter(w);
    w.store().SetInt(std::string(RatePrompt::kEventsKey), RatePrompt::minEvents - 1);
    w.store().SetInt(std::string(RatePrompt::kRequestsKey), RatePrompt::showEvery - 1);
    LevelScene scene(w, Tasks(0));
    EXPECT_EQ(w.store().GetInt(std::string(RatePrompt::kEventsKey)), RatePrompt::minEvents);
    EXPECT_FALSE(RatePrompt::isShowing());

    scene.manager->LevelComplete();  // no task done: nothing happens, nothing is asked
    EXPECT_EQ(w.store().GetInt(std::string(RatePrompt::kRequestsKey)), RatePrompt::showEvery - 1);

    scene.manager->levelCompleted = true;
    scene.manager->LevelComplete();
    EXPECT_EQ(w.store().GetInt(std::string(RatePrompt::kRequestsKey)), RatePrompt::showEvery);
    EXPECT_TRUE(RatePrompt::isShowing());
    EXPECT_TRUE(Shown(scene.refs->levelComplete));

    // A failure never asks for the popup.
    RatePrompt::Later();
    scene.manager->levelCompleted = false;
    scene.manager->LevelFailed();
    w.RealSeconds(2.1);
    EXPECT_EQ(w.store().GetInt(std::string(RatePrompt::kRequestsKey)), RatePrompt::showEvery);
    EXPECT_FALSE(RatePrompt::isShowing());
}

}  // namespace
}  // namespace sky::test
