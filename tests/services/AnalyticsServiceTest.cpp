/*
 * Checks a service that appends events as JSON lines to a file in the data folder and reads its
 * configuration from a second file there. The service starts uninitialised, waits out a delay in
 * real time and then becomes ready, provided the internet stays reachable. Events sent earlier
 * wait in a queue and are written first. Its state is static, so the tests rely on each new
 * TestWorld starting it afresh and undo the other global settings they change.
 */
#include "services/AnalyticsService.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "tests/services/ServicesTestKit.hpp"

namespace sky::test {
namespace {

using Json = nlohmann::json;
using Status = AnalyticsService::ProgressStatus;
using Kind = AnalyticsService::AdKind;

// This is where the service writes when its folder comes from the store; a folder set by hand
// takes precedence.
std::filesystem::path EventsPath(TestWorld& w) { return w.dataDir() / AnalyticsService::kEventsFileName; }
std::filesystem::path ConfigPath(TestWorld& w) { return w.dataDir() / AnalyticsService::kConfigFileName; }

TEST(AnalyticsServiceTest, AnalyticsService_BecomesReadyAfterTheDelayOfRealTimeAndCallsBackDuringAFrame) {
    TestWorld w;
    w.store();
    Time::timeScale = 0;  // a paused game does not hold the service up
    int ready = 0;
    AnalyticsService::Initialize([&] { ++ready; });
    EXPECT_TRUE(AnalyticsService::IsInitializing());
    EXPECT_EQ(ready, 0) << "the callback waits for the main thread's next frames";
    // The delay lies between 0.4 seconds, when the service is still starting, and 0.55 seconds,
    // when it has to be ready.
    w.RealSeconds(0.4);
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    // Asking again while initialising neither restarts the delay nor loses a callback.
    AnalyticsService::Initialize([&] { ready += 10; });
    // Had the second call restarted the delay, these 0.15 seconds would be too short for it to
    // finish.
    w.RealSeconds(0.15);
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    // The callbacks add 1, 10 and 100, so the total shows which ones ran and how often: 1 + 10 =
    // 11 here, then 111.
    EXPECT_EQ(ready, 11);
    AnalyticsService::Initialize([&] { ready += 100; });  // already ready: at once
    EXPECT_EQ(ready, 111);
    EXPECT_EQ(AnalyticsService::EventsFile(), EventsPath(w));
    // The time scale is global, so it is restored for the next test.
    Time::timeScale = 1;
}

TEST(AnalyticsServiceTest, AnalyticsService_WritesEachEventKindAsOneJsonLine) {
    TestWorld w;
    w.store();
    StartService(w);
    AnalyticsService::SendCustom("PlayBtnPressed");
    AnalyticsService::SendCustom("Level", {{"Mode", "Crash_Sim"}, {"Number", "4"}, {"Status", "Started"}});
    AnalyticsService::SendProgression(Status::Started, "Crash_Sim", "Level", "4");
    // This shorter form has no separate environment and no value; the reader below expects the
    // value key to be absent, not empty.
    AnalyticsService::SendProgression(Status::Failed, "Level", "7");
    AnalyticsService::SendAd(Kind::Reward, "DoubleReward_GamePlay", "Rewarded", "TestNetwork");
    AnalyticsService::SendPurchase("Test Store", "USD", 5.99, "currencyPack01", "Currencies");

    auto events = ReadEvents(EventsPath(w));
    ASSERT_EQ(events.size(), 6u);
    // The two time fields cannot be predicted, so they are copied from the event itself. What is
    // really compared is the set of keys and the remaining values.
    EXPECT_EQ(events[0], (Json{{"kind", "custom"}, {"name", "PlayBtnPressed"}, {"at", events[0]["at"]}, {"t", events[0]["t"]}}));
    EXPECT_EQ(events[1]["params"], (Json{{"Mode", "Crash_Sim"}, {"Number", "4"}, {"Status", "Started"}}));
    EXPECT_EQ(events[2]["kind"], "progression");
    EXPECT_EQ(events[2]["status"], "started");
    EXPECT_EQ(events[2]["environment"], "Crash_Sim");
    EXPECT_EQ(events[2]["stage"], "Level");
    EXPECT_EQ(events[2]["value"], "4");
    EXPECT_EQ(events[3]["status"], "failed");
    // contains is used because operator[] on a non-const object would add the missing key as null.
    EXPECT_FALSE(events[3].contains("value")) << "no value was given";
    EXPECT_EQ(events[4], (Json{{"kind", "ad"}, {"at", events[4]["at"]}, {"t", events[4]["t"]}, {"adType", "reward"},
                               {"location", "DoubleReward_GamePlay"}, {"adId", "Rewarded"}, {"provider", "TestNetwork"}}));
    EXPECT_EQ(events[5]["kind"], "purchase");
    EXPECT_EQ(events[5]["amount"], 5.99);
    EXPECT_EQ(events[5]["itemId"], "currencyPack01");
    EXPECT_EQ(events[5]["store"], "Test Store");
    // The file and the service's own record agree line for line.
    EXPECT_EQ(ReadLines(EventsPath(w)), AnalyticsService::DeliveredLines());
    // A time field missing above would have been read as null and compared equal to itself, so the
    // types are checked here.
    for (auto& e : events) EXPECT_TRUE(e["at"].is_string() && e["t"].is_number());
}

TEST(AnalyticsServiceTest, AnalyticsService_KeepsEventsInOrderUntilReadyThenWritesThemFirst) {
    TestWorld w;
    w.store();
    // One event is sent before Initialize and one during the delay. Both must be queued, and no
    // file may exist until the service is ready.
    AnalyticsService::SendCustom("early1");
    AnalyticsService::Initialize();
    AnalyticsService::SendCustom("early2");
    EXPECT_EQ(AnalyticsService::QueuedCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(EventsPath(w)));
    w.RealSeconds(0.6);
    AnalyticsService::SendCustom("late");
    auto events = ReadEvents(EventsPath(w));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "early1");
    EXPECT_EQ(events[1]["name"], "early2");
    EXPECT_EQ(events[2]["name"], "late");
    EXPECT_EQ(AnalyticsService::QueuedCount(), 0u);
}

TEST(AnalyticsServiceTest, AnalyticsService_OfflineStartStaysUninitialisedUntilAskedAgainOnline) {
    TestWorld w;
    w.store();
    Device::SetReachable(false);
    int ready = 0;
    // Each attempt fails at once while offline, so five calls leave five callbacks that must not
    // run and one log line in total.
    for (int i = 0; i < 5; ++i) {
        AnalyticsService::Initialize([&] { ++ready; });
        w.Frame();
    }
    // An event sent offline is not lost: it waits in the queue and is the one line found after the
    // start below.
    AnalyticsService::SendCustom("offline");
    w.RealSeconds(3);
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    EXPECT_FALSE(AnalyticsService::IsInitializing());
    EXPECT_FALSE(AnalyticsService::HasConfig());
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(w.log().Count("analytics service: no internet"), 1) << "one line per offline spell";
    EXPECT_FALSE(std::filesystem::exists(EventsPath(w)));

    Device::SetReachable(true);
    AnalyticsService::Initialize([&] { ++ready; });
    w.RealSeconds(0.6);
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    // Only the sixth callback counts; if the five offline ones had been kept, the total would be
    // 6.
    EXPECT_EQ(ready, 1) << "callbacks of attempts that never started do not run";
    auto events = ReadEvents(EventsPath(w));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "offline");
}

TEST(AnalyticsServiceTest, AnalyticsService_LosingTheInternetWhileInitialisingFailsTheAttempt) {
    TestWorld w;
    w.store();
    AnalyticsService::Initialize();
    // The connection is lost 0.2 seconds in, while the delay is still running. By 0.7 seconds the
    // attempt must have been given up, leaving the service free to start again.
    w.RealSeconds(0.2);
    Device::SetReachable(false);
    w.RealSeconds(0.5);
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    EXPECT_FALSE(AnalyticsService::IsInitializing());
    Device::SetReachable(true);
    StartService(w);
    EXPECT_TRUE(AnalyticsService::IsInitialized());
}

TEST(AnalyticsServiceTest, AnalyticsService_AKilledProcessLeavesEveryLineItWrote) {
    TestWorld w;
    w.store();
    StartService(w);
    AnalyticsService::SendCustom("before");
    constexpr int kLines = 200;
    // The child inherits the running service, and its lines go to the same file. It makes no
    // assertions, since their results would be lost with the process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < kLines; ++i) AnalyticsService::SendCustom("child", {{"i", std::to_string(i)}});
        ::kill(::getpid(), SIGKILL);  // no exit handlers, no flushing: only what was written counts
        // Reached only if the kill did not work; it keeps the child from carrying on with the
        // remaining tests.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by signal confirms that the child did not leave through a normal exit, which could
    // have flushed buffered lines.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto events = ReadEvents(EventsPath(w));
    // One line from the parent and 200 from the child make 201, and the index check below shows
    // that they are complete and in order.
    ASSERT_EQ(events.size(), 1u + kLines);
    EXPECT_EQ(events[0]["name"], "before");
    for (int i = 0; i < kLines; ++i) EXPECT_EQ(events[1 + i]["params"]["i"], std::to_string(i));
    // The parent goes on appending after the child's lines.
    AnalyticsService::SendCustom("after");
    EXPECT_EQ(ReadEvents(EventsPath(w)).back()["name"], "after");
}

TEST(AnalyticsServiceTest, AnalyticsService_EndsALineTornByAnEarlierCrashBeforeAppending) {
    TestWorld w;
    w.store();
    // The second line stops in the middle of a word and has no line break, as a write cut short
    // would leave it.
    WriteFile(EventsPath(w), "{\"kind\":\"custom\",\"name\":\"whole\"}\n{\"kind\":\"cus");
    StartService(w);
    AnalyticsService::SendCustom("new");
    // Plain lines are read because the torn one is not valid JSON. It stays as it was, and the new
    // event gets a line of its own instead of being glued to it.
    auto lines = ReadLines(EventsPath(w));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"kind\":\"cus");
    EXPECT_EQ(Json::parse(lines[2])["name"], "new");
}

TEST(AnalyticsServiceTest, AnalyticsService_ABrokenRemoteConfigurationIsOneErrorLineAndCountsAsAbsent) {
    // The fault is the part of the message expected directly after the file path and a colon.
    struct Case {
        const char* text;
        const char* fault;
    };
    // In order: a missing closing brace, an array at the top level, a value that is not text, a
    // good key beside a bad one, and nothing but white space.
    const Case cases[] = {
        {"{\"interstitialDisplay\": \"false\"", "not valid JSON"},
        {"[\"interstitialDisplay\", \"false\"]", "(top level): expected an object of text values, got array"},
        {"{\"interstitialDisplay\": false}", "interstitialDisplay: expected a text (in double quotes), got false"},
        {"{\"bannerDisplay\": \"true\", \"openAppDisplay\": 0}", "openAppDisplay: expected a text"},
        {"  \n", "the file is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestWorld w;
        w.store();
        // Quiet is on while the expected errors are logged; they are still counted through the
        // world's log below.
        Log::SetQuiet(true);
        WriteFile(ConfigPath(w), c.text);
        int updates = 0;
        AnalyticsService::OnConfigUpdated([&] { ++updates; });
        StartService(w);
        w.RealSeconds(3);  // the file is watched, but an unchanged file is not reported again
        Log::SetQuiet(false);
        EXPECT_EQ(w.log().Count(LogLevel::Error), 1);
        EXPECT_EQ(w.log().Count(ConfigPath(w).string() + ": " + c.fault), 1);
        // The first case does hold "false" for this key, so reading the default shows that nothing
        // was salvaged from the text.
        EXPECT_EQ(AnalyticsService::ConfigValue("interstitialDisplay", "true"), "true");
        // The fourth case has a valid bannerDisplay, yet one bad key rejects the whole file.
        EXPECT_EQ(AnalyticsService::ConfigValue("bannerDisplay", "dflt"), "dflt") << "no key of a broken file counts";
        EXPECT_TRUE(AnalyticsService::HasConfig());
        EXPECT_EQ(updates, 1) << "the fetch completed, with nothing in it";
    }
}

TEST(AnalyticsServiceTest, AnalyticsService_ConfigUpdatedCallbackRunsOnFetchAtOnceWhenLateAndOnEachChange) {
    TestWorld w;
    w.store();
    WriteFile(ConfigPath(w), R"({"interstitialDisplay": "false", "bannerDisplay": "true"})");
    std::vector<std::string> seen;
    // The callback records the value as it stands at that moment, with "-" marking a key that is
    // absent.
    AnalyticsService::OnConfigUpdated([&] { seen.push_back(AnalyticsService::ConfigValue("interstitialDisplay", "-")); });
    EXPECT_FALSE(AnalyticsService::HasConfig());
    EXPECT_EQ(AnalyticsService::ConfigValue("interstitialDisplay", "true"), "true");
    StartService(w);
    // Registering early brings no call; the first comes with the fetch while the service starts.
    ASSERT_EQ(seen, (std::vector<std::string>{"false"}));

    int late = 0;
    AnalyticsService::OnConfigUpdated([&] { ++late; });
    EXPECT_EQ(late, 1) << "registered after the fetch: runs at once";

    w.RealSeconds(2.5);
    EXPECT_EQ(seen.size(), 1u) << "nothing changed";

    // Only the capital letter differs, which is still a change: values are kept as written and not
    // folded to one case.
    WriteFile(ConfigPath(w), R"({"interstitialDisplay": "False"})");
    // Slightly over a second is enough for the service to notice that the file has changed.
    w.RealSeconds(1.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"false", "False"}));
    // The late callback ran once when it was registered and once for this change, so both
    // registrations stay in force.
    EXPECT_EQ(late, 2);
    EXPECT_EQ(AnalyticsService::ConfigValue("bannerDisplay", "true"), "true") << "a removed key reads its default";

    // Deleting the file counts as a change too: the callbacks run again and the key reads its
    // default.
    std::filesystem::remove(ConfigPath(w));
    w.RealSeconds(1.1);
    EXPECT_EQ(seen.back(), "-");
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0) << "no file is no error";
}

TEST(AnalyticsServiceTest, AnalyticsService_WithoutADataFolderKeepsEventsInMemory) {
    TestWorld w;
    SettingsStore memory;  // nothing on disk
    // This store replaces the world's own and has no folder behind it, so the service has nowhere
    // to write.
    SettingsStore::SetActive(&memory);
    StartService(w);
    AnalyticsService::SendCustom("kept");
    EXPECT_TRUE(AnalyticsService::EventsFile().empty());
    // The delivered lines are kept by the service itself, so they can be read even without a file.
    ASSERT_EQ(AnalyticsService::DeliveredLines().size(), 1u);
    EXPECT_EQ(Json::parse(AnalyticsService::DeliveredLines()[0])["name"], "kept");
    EXPECT_TRUE(w.log().Contains("events are kept in memory"));
    // The store is a local variable, so the global pointer to it is cleared before it goes out of
    // scope.
    SettingsStore::SetActive(nullptr);
}

TEST(AnalyticsServiceTest, AnalyticsService_ASetDataFolderWinsOverTheStore) {
    TestWorld w;
    w.store();
    std::filesystem::path other = w.dataDir() / "elsewhere";
    AnalyticsService::SetDataFolder(other);
    // This file goes into the store's folder, which the service must ignore now that another is
    // set; the last check therefore reads the default.
    WriteFile(ConfigPath(w), R"({"k": "store folder"})");
    StartService(w);
    AnalyticsService::SendCustom("there");
    // The setting is static and is cleared for later tests. The running service keeps the folder
    // it started with, as the next check shows.
    AnalyticsService::SetDataFolder({});
    EXPECT_EQ(AnalyticsService::EventsFile(), other / AnalyticsService::kEventsFileName);
    EXPECT_EQ(ReadEvents(other / AnalyticsService::kEventsFileName).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(EventsPath(w)));
    EXPECT_EQ(AnalyticsService::ConfigValue("k", "none"), "none") << "the configuration is read from the same folder";
}

TEST(AnalyticsServiceTest, AnalyticsService_RejectsNamelessEventsAndBoundsTheWaitingQueue) {
    TestWorld w;
    w.store();
    Log::SetQuiet(true);
    // An event without a name is refused before it reaches the queue, and the log lists its
    // parameters so that the caller can be found.
    AnalyticsService::SendCustom("", {{"Status", "Started"}});
    EXPECT_EQ(AnalyticsService::QueuedCount(), 0u);
    EXPECT_TRUE(w.log().Contains("a custom event needs a name; dropped the one with parameters {Status=Started}"));

    // Five events too many push out e0 to e4, so the first one written is e5.
    const std::size_t extra = 5;
    for (std::size_t i = 0; i < AnalyticsService::kQueueLimit + extra; ++i)
        AnalyticsService::SendCustom("e" + std::to_string(i));
    Log::SetQuiet(false);
    EXPECT_EQ(AnalyticsService::QueuedCount(), AnalyticsService::kQueueLimit);
    // Five events are dropped but the message appears once, so a full queue does not flood the
    // log.
    EXPECT_EQ(w.log().Count("dropping the oldest"), 1);
    StartService(w);
    auto events = ReadEvents(EventsPath(w));
    ASSERT_EQ(events.size(), AnalyticsService::kQueueLimit);
    EXPECT_EQ(events.front()["name"], "e" + std::to_string(extra));
}

TEST(AnalyticsServiceTest, AnalyticsService_EachEngineStartsWithAFreshService) {
    {
        // The inner scope ends the first world before the second is made. Without a reset between
        // them, the static service would still be initialised and hold its old lines.
        TestWorld w;
        w.store();
        StartService(w);
        ASSERT_TRUE(AnalyticsService::IsInitialized());
    }
    TestWorld w;
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    EXPECT_TRUE(AnalyticsService::DeliveredLines().empty());
}

}  // namespace
}  // namespace sky::test
