/*
 * Builds the reward countdown from the data file and, when the environment variable is set,
 * replaces it with that many seconds. Load runs Parse first and Override second, so a faulty file
 * is an error even when the variable would have replaced its values.
 */
#include "content/rewards/DailyRewardLoader.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

#include "content/DataDir.hpp"
#include "content/FieldReader.hpp"

namespace sky {

DailyRewardLoader::Result DailyRewardLoader::Parse(std::string_view text, const std::string& fileName) {
    auto config = std::make_shared<DailyRewardConfig>();
    std::string error = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& f) {
        f.OnlyKnown({"interval"});
        // Without an interval the default of 24 hours stays. Within one, a missing part counts as
        // 0, so minutes 5 alone means five minutes, not 24 hours and five.
        if (auto interval = f.OptionalObject("interval")) {
            interval->OnlyKnown({"hours", "minutes", "seconds"});
            config->hours = interval->OptionalCount("hours", 0, kLongestSeconds / 3600).value_or(0);
            config->minutes = interval->OptionalCount("minutes", 0, 59).value_or(0);
            config->seconds = interval->OptionalCount("seconds", 0, 59).value_or(0);
            // Each part can be in range and the sum still too long: 168 hours and 1 minute make
            // 604860 seconds, over the 604800 allowed.
            if (config->TotalSeconds() > kLongestSeconds)
                f.Fail("interval", fmt::format("at most {} hours, got {} seconds", kLongestSeconds / 3600,
                                               config->TotalSeconds()));
        }
    });
    if (!error.empty()) return {nullptr, std::move(error)};
    return {std::move(config), {}};
}

DailyRewardLoader::Result DailyRewardLoader::Override(const DailyRewardConfig& config, std::string_view value) {
    int total = -1;
    const char* end = value.data() + value.size();
    auto [at, ec] = std::from_chars(value.data(), end, total);
    // from_chars stops at the first character that isn't part of the number, so "90s" leaves at
    // short of end and is refused; a number too big for int sets ec.
    if (value.empty() || ec != std::errc{} || at != end || total < 0 || total > kLongestSeconds)
        return {nullptr, fmt::format("${}: expected whole seconds from 0 to {}, got \"{}\"", kIntervalVariable,
                                     kLongestSeconds, FieldReader::Printable(value))};
    auto shortened = std::make_shared<DailyRewardConfig>(config);
    // Split back into parts: 90061 seconds become 25 hours, 1 minute and 1 second.
    shortened->hours = total / 3600;
    shortened->minutes = total % 3600 / 60;
    shortened->seconds = total % 60;
    return {std::move(shortened), {}};
}

DailyRewardLoader::Result DailyRewardLoader::Load(const DataDir& data) {
    std::string text, file, error;
    if (!data.Read(kFile, text, file, error)) return {nullptr, std::move(error)};
    Result read = Parse(text, file);
    if (!read) return read;
    const char* value = std::getenv(kIntervalVariable);
    if (!value) return read;
    return Override(*read.config, value);
}

}  // namespace sky
