/*
 * Calls the reporter's operations on a live service and compares the JSON events delivered and the
 * log lines written with exact expectations. Reporter brings one component through its start and
 * waits until the service is ready; Run then cuts out what a single call added, and Strip drops
 * the time stamps so that the rest can be compared whole. Custom, Progression and Ad build the
 * expected events. The later tests cover the names used in a 2D game, the events file, and the
 * single shared instance across scene loads and world teardown.
 */
#include "game/analytics/ByteBrewAnalytics.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "services/AnalyticsService.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

using Json = nlohmann::json;

// The event without its time stamps, as the service's dashboards group it.
Json Strip(const std::string& line) {
    // Both stamp keys go, as their values depend on when the event was sent; everything left takes
    // part in the comparison, so an unexpected extra field fails the test.
    Json j = Json::parse(line);
    j.erase("at");
    j.erase("t");
    return j;
}

// A null params leaves the key out altogether, because an object holding a null "params" would not
// equal an event sent without one.
Json Custom(const std::string& name, Json params = nullptr) {
    Json j{{"kind", "custom"}, {"name", name}};
    if (!params.is_null()) j["params"] = std::move(params);
    return j;
}

// The arguments go by position. Level calls with a mode fill environment, stage and value, as in
// "Crash_Sim", "Level", "4", while those without a mode put the event name in environment and the
// number in stage, as in "Level", "5", and have no value key.
Json Progression(const std::string& status, const std::string& env, const std::string& stage,
                 const char* value = nullptr) {
    Json j{{"kind", "progression"}, {"status", status}, {"environment", env}, {"stage", stage}};
    if (value) j["value"] = value;
    return j;
}

// Calls that pass only a location expect the id "0"; a second argument takes its place, as
// "unit-7" does.
Json Ad(const std::string& type, const std::string& location, const std::string& id, const std::string& provider) {
    return {{"kind", "ad"}, {"adType", type}, {"location", location}, {"adId", id}, {"provider", provider}};
}

// A reporter that has started, on a service that is ready and writes to the test's folder.
struct Reporter {
    // Sets gameType before the first frame, since the start derives eventName from it: "Level" for
    // Game3D, "Scene" for Game2D. The world is held by reference and must outlive the reporter.
    explicit Reporter(TestWorld& w, GameType type = GameType::Game3D) : world(w) {
        w.store();
        Entity* e = w.Create("ByteBrewAnalytics");
        reporter = e->AddComponent<ByteBrewAnalytics>();
        reporter->gameType = type;
        w.Frame();  // Start: initialises the service and names the level event
        w.RealSeconds(AnalyticsService::initDelay() + 0.05);
    }
    // Runs `op` and returns what it sent and logged.
    std::pair<std::vector<Json>, std::vector<std::string>> Run(const std::function<void(ByteBrewAnalytics&)>& op) {
        // Both lists are taken to only grow, so their sizes before the call mark where its own
        // entries begin. No frame runs between the call and the reading, so an operation has to
        // deliver and log at once to be seen.
        std::size_t sentBefore = AnalyticsService::DeliveredLines().size();
        std::size_t loggedBefore = world.log().lines().size();
        op(*reporter);
        std::vector<Json> sent;
        const auto& lines = AnalyticsService::DeliveredLines();
        for (std::size_t i = sentBefore; i < lines.size(); ++i) sent.push_back(Strip(lines[i]));
        std::vector<std::string> logged;
        for (std::size_t i = loggedBefore; i < world.log().lines().size(); ++i)
            logged.push_back(world.log().lines()[i].text);
        return {sent, logged};
    }
    TestWorld& world;
    ByteBrewAnalytics* reporter = nullptr;
};

TEST(ByteBrewAnalyticsTest, ByteBrewAnalytics_EveryOperationSendsItsEventsAndLogsItsLine) {
    struct Case {
        const char* what;
        std::function<void(ByteBrewAnalytics&)> op;
        std::vector<Json> sent;  // in order: the progression event first
        std::vector<std::string> logged;
    };
    // Started, completed and failed send a progression event and a custom one, whereas restarted
    // sends the custom one alone. Log texts are matched character for character, including the
    // trailing space of the ad lines, and can differ from the event names, as "Rateus_Pressed"
    // does from "RateUsBtnPressed". An empty logged list means that the call must log nothing.
    const std::vector<Case> cases = {
        {"PlayBtnPress", [](auto& a) { a.PlayBtnPress(); }, {Custom("PlayBtnPressed")},
         {"ByteBrew event : Play_Pressed"}},
        {"RateUs", [](auto& a) { a.RateUs(); }, {Custom("RateUsBtnPressed")}, {"ByteBrew event : Rateus_Pressed"}},
        {"RateUs(MainMenu)", [](auto& a) { a.RateUs("MainMenu"); }, {Custom("MainMenu_RateUsBtnPressed")},
         {"ByteBrew event : Rateus_Pressed"}},
        {"ApplicationQuit", [](auto& a) { a.ApplicationQuit("PlaneSelection"); }, {Custom("PlaneSelection_GameQuit")},
         {"ByteBrew event : Game_Quit"}},
        {"ExtraCustomEvent", [](auto& a) { a.ExtraCustomEvent("ModeSelected_Crash_Sim"); },
         {Custom("ModeSelected_Crash_Sim")}, {"ByteBrew event : ModeSelected_Crash_Sim"}},
        {"LevelStarted(mode)", [](auto& a) { a.LevelStarted("Crash_Sim", "4", "2"); },
         {Progression("started", "Crash_Sim", "Level", "4"),
          Custom("Level", {{"Mode", "Crash_Sim"}, {"Number", "4"}, {"SelectedPlane", "2"}, {"Status", "Started"}})},
         {"ByteBrew event : Level Started in Crash_Sim level number 4 Using Plane 2"}},
        {"LevelCompleted(mode)", [](auto& a) { a.LevelCompleted("Flight_Sim", "10"); },
         {Progression("completed", "Flight_Sim", "Level", "10"),
          Custom("Level", {{"Mode", "Flight_Sim"}, {"Number", "10"}, {"Status", "Completed"}})},
         {"ByteBrew event : Level Completed in Flight_Sim level number 10"}},
        {"LevelFailed(mode)", [](auto& a) { a.LevelFailed("Free_Mode", "1"); },
         {Progression("failed", "Free_Mode", "Level", "1"),
          Custom("Level", {{"Mode", "Free_Mode"}, {"Number", "1"}, {"Status", "Failed"}})},
         {"ByteBrew event : Level Failed in Free_Mode level number 1"}},
        {"LevelRestarted(mode)", [](auto& a) { a.LevelRestarted("Crash_Sim", "3"); },
         {Custom("Level", {{"Mode", "Crash_Sim"}, {"Number", "3"}, {"Status", "Restarted"}})},
         {"ByteBrew event : Level Restarted in Crash_Sim level number 3"}},
        {"LevelStarted", [](auto& a) { a.LevelStarted("5"); },
         {Progression("started", "Level", "5"), Custom("Level", {{"Number", "5"}, {"Status", "Started"}})},
         {"ByteBrew event : Level Started number 5"}},
        {"LevelCompleted", [](auto& a) { a.LevelCompleted("6"); },
         {Progression("completed", "Level", "6"), Custom("Level", {{"Number", "6"}, {"Status", "Completed"}})},
         {"ByteBrew event : Level Completed number 6"}},
        {"LevelFailed", [](auto& a) { a.LevelFailed("7"); },
         {Progression("failed", "Level", "7"), Custom("Level", {{"Number", "7"}, {"Status", "Failed"}})},
         {"ByteBrew event : Level Failed number 7"}},
        {"LevelRestarted", [](auto& a) { a.LevelRestarted("8"); },
         {Custom("Level", {{"Number", "8"}, {"Status", "Restarted"}})}, {"ByteBrew event : Level Restarted number 8"}},
        {"AdmobOpenAppShown", [](auto& a) { a.AdmobOpenAppShown(); }, {Custom("Admob_OpenApp_Displayed")},
         {"ByteBrew event : Admob OpenApp Displayed "}},
        {"ApplovinOpenApShown", [](auto& a) { a.ApplovinOpenApShown(); }, {Custom("Applovin_OpenApp_Displayed")}, {}},
        {"AdmobIntersititalShown", [](auto& a) { a.AdmobIntersititalShown("LevelFailed"); },
         {Ad("interstitial", "LevelFailed", "0", "Admob")},
         {"ByteBrew event : Admob Interstitial at LevelFailed Displayed "}},
        {"AdmobIntersititalShown(unit)", [](auto& a) { a.AdmobIntersititalShown("LevelCompleted", "unit-7"); },
         {Ad("interstitial", "LevelCompleted", "unit-7", "Admob")},
         {"ByteBrew event : Admob Interstitial at LevelCompleted Displayed "}},
        {"PeloraIntersititalShown", [](auto& a) { a.PeloraIntersititalShown("Pause_In_GamePlay"); },
         {Ad("interstitial", "Pause_In_GamePlay", "0", "Pelora")},
         {"ByteBrew event : Pelora Interstitial at Pause_In_GamePlay Displayed "}},
        {"ApplovinIntersititalShown", [](auto& a) { a.ApplovinIntersititalShown("Timer_Ad_Free_Mode"); },
         {Ad("interstitial", "Timer_Ad_Free_Mode", "0", "Applovin")},
         {"ByteBrew event : Applovin Interstitial at Timer_Ad_Free_Mode Displayed "}},
        {"AdmobRewardedShown", [](auto& a) { a.AdmobRewardedShown("RewardedCoins_PlaneSelection"); },
         {Ad("reward", "RewardedCoins_PlaneSelection", "0", "Admob")},
         {"ByteBrew event : Admob Reward at RewardedCoins_PlaneSelection Displayed "}},
        {"AdmobRewardedShown(type)", [](auto& a) { a.AdmobRewardedShown("DoubleReward_GamePlay", "Rewarded"); },
         {Ad("reward", "DoubleReward_GamePlay", "Rewarded", "Admob")},
         {"ByteBrew event : Admob Reward at DoubleReward_GamePlay Displayed "}},
        {"PeloraRewardedShown", [](auto& a) { a.PeloraRewardedShown("Rewarded_LevelUnlock_3"); },
         {Ad("reward", "Rewarded_LevelUnlock_3", "0", "Pelora")},
         {"ByteBrew event : Pelora Reward at Rewarded_LevelUnlock_3 Displayed "}},
        {"ApplovinRewardedShown", [](auto& a) { a.ApplovinRewardedShown("X"); }, {Ad("reward", "X", "0", "Applovin")},
         {"ByteBrew event : Applovin Reward at X Displayed "}},
        {"IAPTrackingEvent", [](auto& a) { a.IAPTrackingEvent(); },
         {{{"kind", "purchase"}, {"store", "Apple App Store"}, {"currency", "USD"}, {"amount", 5.99},
           {"itemId", "currencyPack01"}, {"category", "Currencies"}}},
         {}},
    };
    TestWorld w;
    Reporter r(w);
    ASSERT_TRUE(AnalyticsService::IsInitialized());
    ASSERT_EQ(r.reporter->eventName, "Level");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [sent, logged] = r.Run(c.op);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(logged, c.logged);
    }
}

TEST(ByteBrewAnalyticsTest, ByteBrewAnalytics_A2DGameNamesEveryLevelEventScene) {
    TestWorld w;
    Reporter r(w, GameType::Game2D);
    EXPECT_EQ(r.reporter->eventName, "Scene");
    auto [sent, logged] = r.Run([](auto& a) { a.LevelStarted("Flight_Sim", "2", "1"); });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["stage"], "Scene");
    EXPECT_EQ(sent[1]["name"], "Scene");
    EXPECT_EQ(logged, std::vector<std::string>{"ByteBrew event : Scene Started in Flight_Sim level number 2 Using Plane 1"});
    // Without a mode the event name moves from stage to environment, so "Scene" is expected there,
    // with "9" as the stage. std::tie can assign to sent and logged because structured bindings
    // name the members of a non-const pair.
    std::tie(sent, logged) = r.Run([](auto& a) { a.LevelFailed("9"); });
    EXPECT_EQ(sent[0], Progression("failed", "Scene", "9"));
}

// Three calls give five lines: two for the start, one for the restart and two for the completion.
// The file is read right after the calls with no frame between, so each line must be readable in
// it by the time its call returns.
TEST(ByteBrewAnalyticsTest, ByteBrewAnalytics_TheEventsFileHoldsTheLinesOfALevel) {
    TestWorld w;
    Reporter r(w);
    r.reporter->LevelStarted("Flight_Sim", "1", "3");
    r.reporter->LevelRestarted("Flight_Sim", "1");
    r.reporter->LevelCompleted("Flight_Sim", "1");
    std::vector<std::string> kinds;
    std::ifstream in(w.dataDir() / AnalyticsService::kEventsFileName);
    for (std::string line; std::getline(in, line);) {
        Json j = Json::parse(line);
        // A progression event has its status at the top level in lower case, while a custom one
        // keeps it capitalised under params, hence the two lookups. A line with neither would make
        // the conversion throw.
        kinds.push_back(j["kind"].get<std::string>() + ":" +
                        (j.contains("status") ? j["status"].get<std::string>() : j["params"]["Status"].get<std::string>()));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"progression:started", "custom:Started", "custom:Restarted",
                                               "progression:completed", "custom:Completed"}));
}

TEST(ByteBrewAnalyticsTest, ByteBrewAnalytics_TheFirstOneWinsAndLivesThroughSceneLoads) {
    TestWorld w;
    w.store();
    w.LoadScenes({{"Startup", [](Scene&) {
                      Entity::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
                  }},
                  {"MainMenu", [](Scene&) {
                      // A copy placed in a later scene for testing it on its own.
                      Entity::Create("ByteBrewAnalytics copy")->AddComponent<ByteBrewAnalytics>();
                  }}});
    ByteBrewAnalytics* first = ByteBrewAnalytics::instance;
    ASSERT_NE(first, nullptr);
    // The first component sits in the kept scene, which a scene load does not clear, so the copy
    // made by "MainMenu" finds the instance already taken.
    EXPECT_EQ(first->entity().scene(), &w.engine().keptScene());
    SceneManager::LoadScene("MainMenu");
    // The load and the copy's own removal need frames to take effect, so the checks come after two
    // of them.
    w.Frames(2);
    EXPECT_EQ(ByteBrewAnalytics::instance, first);
    EXPECT_EQ(ByteBrewAnalytics::Instance(), first);
    EXPECT_EQ(Entity::Find("ByteBrewAnalytics copy"), nullptr) << "the later copy destroyed itself";
    EXPECT_EQ(Entity::FindAllByType<ByteBrewAnalytics>().size(), 1u);
    EXPECT_EQ(first->eventName, "Level");
}

TEST(ByteBrewAnalyticsTest, ByteBrewAnalytics_InstanceFindsOrMakesOne) {
    {
        // The inner block ends this world before the second is made; its teardown destroys the
        // reporter, which must clear the static pointer or it would dangle.
        TestWorld w;
        ASSERT_EQ(ByteBrewAnalytics::instance, nullptr);
        ByteBrewAnalytics* made = ByteBrewAnalytics::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->entity().name, "ByteBrewAnalytics");
        EXPECT_EQ(ByteBrewAnalytics::Instance(), made);
        EXPECT_EQ(made->eventName, "") << "events before it starts carry no event name";
        // One frame runs the start, which sets the name and begins the service's delay; too little
        // time passes for that delay to end, so the service is still initialising.
        w.Frame();
        EXPECT_EQ(made->eventName, "Level");
        EXPECT_TRUE(AnalyticsService::IsInitializing()) << "starting asks the service to initialise";
    }
    EXPECT_EQ(ByteBrewAnalytics::instance, nullptr) << "cleared when it is destroyed";

    TestWorld w;
    Entity* e = w.Create("Reporter");
    ByteBrewAnalytics* placed = e->AddComponent<ByteBrewAnalytics>();
    // With the pointer cleared, Instance() has to search for a component. The entity is called
    // "Reporter", so one found under "ByteBrewAnalytics" would have been made by that call.
    ByteBrewAnalytics::instance = nullptr;  // as if registered nowhere
    EXPECT_EQ(ByteBrewAnalytics::Instance(), placed);
    EXPECT_EQ(Entity::Find("ByteBrewAnalytics"), nullptr) << "found, not made";
}

}  // namespace
}  // namespace sky::test
