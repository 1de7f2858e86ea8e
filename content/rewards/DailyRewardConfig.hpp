#pragma once

namespace sky {

// The daily reward calendar's countdown, as data/daily-rewards.json gives it:
// the time from one claim until the next day opens.
struct DailyRewardConfig {
    int hours = 24;
    int minutes = 0;
    int seconds = 0;

    long long TotalSeconds() const { return hours * 3600LL + minutes * 60LL + seconds; }
};

}  // namespace sky
