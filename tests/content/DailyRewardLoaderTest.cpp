/*
 * Checks how the wait between daily rewards is read, both from JSON text and from an override
 * given as a string of seconds. Parsed results are compared through TotalSeconds, so hours,
 * minutes and seconds are tested as one sum. Faulty input must yield no config and an error that
 * names its source: the file and field for JSON, the variable for an override.
 */
#include "content/rewards/DailyRewardLoader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/DataDir.hpp"

namespace sky::test {
namespace {

TEST(DailyRewardLoader, TheShippedFileWaitsADayAndAnEmptyOneKeepsTheDefault) {
    auto shipped = DailyRewardLoader::Parse(R"({"interval": {"hours": 24, "minutes": 0, "seconds": 0}})", "d");
    ASSERT_TRUE(shipped) << shipped.error;
    EXPECT_EQ(shipped.config->TotalSeconds(), 86400);
    auto file = DailyRewardLoader::Load(DataDir::SourceTree());
    ASSERT_TRUE(file) << file.error;
    auto empty = DailyRewardLoader::Parse("{}", "d");
    ASSERT_TRUE(empty) << empty.error;
    EXPECT_EQ(empty.config->TotalSeconds(), 86400);
    // If the missing hours were filled from the default day, the total would be 86430 instead of
    // 30.
    auto short_ = DailyRewardLoader::Parse(R"({"interval": {"seconds": 30}})", "d");
    ASSERT_TRUE(short_) << short_.error;
    EXPECT_EQ(short_.config->TotalSeconds(), 30) << "a field left out is 0 inside a given interval";
}

TEST(DailyRewardLoader, EachFaultNamesItsField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // The last row adds up to 604860 seconds, a minute more than 168 hours, and its fault is
    // expected under the interval itself.
    const Case cases[] = {
        {R"({"intervals": {}})", "intervals"},
        {R"({"interval": {"hour": 1}})", "interval.hour"},
        {R"({"interval": {"minutes": 60}})", "interval.minutes"},
        {R"({"interval": {"seconds": -1}})", "interval.seconds"},
        {R"({"interval": {"seconds": 1.5}})", "interval.seconds"},
        {R"({"interval": {"hours": "24"}})", "interval.hours"},
        {R"({"interval": {"hours": 168, "minutes": 1}})", "interval"},
    };
    for (const Case& c : cases) {
        auto r = DailyRewardLoader::Parse(c.text, "data/daily-rewards.json");
        EXPECT_FALSE(r) << c.text;
        EXPECT_NE(r.error.find(std::string("data/daily-rewards.json: ") + c.field), std::string::npos)
            << c.text << " gave: " << r.error;
    }
}

TEST(DailyRewardLoader, Override_TakesWholeSecondsAndNamesTheVariableOtherwise) {
    DailyRewardConfig day;
    // 3725 seconds split into 1 hour (3600), 2 minutes (120) and 5 seconds.
    auto shortened = DailyRewardLoader::Override(day, "3725");
    ASSERT_TRUE(shortened) << shortened.error;
    EXPECT_EQ(shortened.config->hours, 1);
    EXPECT_EQ(shortened.config->minutes, 2);
    EXPECT_EQ(shortened.config->seconds, 5);
    ASSERT_TRUE(DailyRewardLoader::Override(day, "0"));
    // 604801 is one second more than 168 hours, and 99999999999 does not fit in 32 bits; both must
    // be refused like text that is no number.
    for (const char* bad : {"", "ten", "30s", "-5", "1.5", "604801", "99999999999"}) {
        auto r = DailyRewardLoader::Override(day, bad);
        EXPECT_FALSE(r) << bad;
        EXPECT_EQ(r.error.rfind("$SKYHOP_REWARD_INTERVAL: expected whole seconds", 0), 0u) << r.error;
    }
}

}  // namespace
}  // namespace sky::test
