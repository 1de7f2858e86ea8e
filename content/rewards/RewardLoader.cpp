/*
 * Reads the reward rows into a RewardTable in file order. Load gets the text and Parse checks it
 * row by row, giving out the table only when no fault was reported.
 */
#include "content/rewards/RewardLoader.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "content/DataDir.hpp"
#include "content/FieldReader.hpp"

namespace sky {

RewardLoader::Result RewardLoader::Parse(std::string_view text, const std::string& fileName) {
    auto table = std::make_shared<RewardTable>();
    std::string error = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& f) {
        f.OnlyKnown({"levels"});
        std::set<int> seen;
        for (const FieldReader& row : f.Objects("levels", 1, 100)) {
            row.OnlyKnown({"level", "rewardText", "totalText", "coins"});
            RewardTable::Row r;
            r.level = row.Count("level", 1, 100);
            // RewardTable::Find returns the first row that matches, so a second row for the same
            // level would never be paid.
            if (!seen.insert(r.level).second) row.Fail("level", fmt::format("level {} is listed twice", r.level));
            r.rewardText = row.String("rewardText", 20);
            r.totalText = row.String("totalText", 20);
            // Coins are read on their own and not compared with the two texts, so a changed payout
            // means changing the texts by hand too.
            r.coins = row.Count("coins", 0, 1000000);
            table->rows.push_back(std::move(r));
        }
    });
    if (!error.empty()) return {nullptr, std::move(error)};
    return {std::move(table), {}};
}

RewardLoader::Result RewardLoader::Load(const DataDir& data) {
    std::string text, file, error;
    if (!data.Read(kFile, text, file, error)) return {nullptr, std::move(error)};
    return Parse(text, file);
}

}  // namespace sky
