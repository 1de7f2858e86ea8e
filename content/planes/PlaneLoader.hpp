#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/planes/PlaneConfig.hpp"

namespace sky {

class DataDir;

// Reads data/planes.json and checks every plane at the door (types, ranges,
// unique names, at least one plane), naming file, field and reason on a fault.
class PlaneLoader {
public:
    struct Result {
        std::shared_ptr<const std::vector<PlaneConfig>> planes;  // null on a fault
        std::string error;
        explicit operator bool() const { return planes != nullptr; }
    };

    static constexpr const char* kFile = "planes.json";

    static Result Parse(std::string_view text, const std::string& fileName);
    // planes.json of a data folder.
    static Result Load(const DataDir& data);
};

}  // namespace sky
