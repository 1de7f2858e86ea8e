#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "content/rewards/RewardTable.hpp"

namespace sky {

class DataDir;

// Reads data/rewards.json: one row a level, each level once, whole coins.
class RewardLoader {
public:
    struct Result {
        std::shared_ptr<const RewardTable> table;  // null on a fault
        std::string error;
        explicit operator bool() const { return table != nullptr; }
    };

    static constexpr const char* kFile = "rewards.json";

    static Result Parse(std::string_view text, const std::string& fileName);
    static Result Load(const DataDir& data);
};

}  // namespace sky
