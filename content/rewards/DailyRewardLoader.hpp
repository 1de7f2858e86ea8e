#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "content/rewards/DailyRewardConfig.hpp"

namespace sky {

class DataDir;

// Reads data/daily-rewards.json: the countdown between two days of the
// reward calendar. $SKYHOP_REWARD_INTERVAL (whole seconds) overrides it, so
// a test or a tester can see a day open without waiting one.
class DailyRewardLoader {
public:
    struct Result {
        std::shared_ptr<const DailyRewardConfig> config;  // null on a fault
        std::string error;
        explicit operator bool() const { return config != nullptr; }
    };

    static constexpr const char* kFile = "daily-rewards.json";
    static constexpr const char* kIntervalVariable = "SKYHOP_REWARD_INTERVAL";
    // A week; a longer wait is a typo, not a design.
    static constexpr int kLongestSeconds = 7 * 86400;

    static Result Parse(std::string_view text, const std::string& fileName);
    // The file, then the variable's override when it is set.
    static Result Load(const DataDir& data);
    // `value` (the variable's text) as the interval: all of it in seconds,
    // or an error naming the variable.
    static Result Override(const DailyRewardConfig& config, std::string_view value);
};

}  // namespace sky
