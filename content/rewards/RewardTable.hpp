#pragma once
#include <string>
#include <vector>

namespace sky {

// What completing a level pays, as data/rewards.json lists it.
struct RewardTable {
    struct Row {
        int level = 1;
        std::string rewardText;  // shown as the level's reward
        std::string totalText;   // shown as the total
        int coins = 0;           // what is paid: the total shown, not the reward text
    };
    std::vector<Row> rows;

    // The row of a level, or null (no reward).
    const Row* Find(int level) const {
        for (const Row& r : rows)
            if (r.level == level) return &r;
        return nullptr;
    }
};

}  // namespace sky
