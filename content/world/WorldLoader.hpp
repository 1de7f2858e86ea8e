#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "content/world/WorldConfig.hpp"

namespace sky {

class DataDir;

// Reads data/world.json and checks all of it at the door: every field's
// type and range, names that must be unique, islands that places refer to,
// places that must lie on their island. A fault comes back as one message
// naming the file, the field and the reason, and no world.
class WorldLoader {
public:
    struct Result {
        std::shared_ptr<const WorldConfig> world;  // null on a fault
        std::string error;
        explicit operator bool() const { return world != nullptr; }
    };

    static constexpr const char* kFile = "world.json";

    // `fileName` is how messages name the file ("data/world.json").
    static Result Parse(std::string_view text, const std::string& fileName);
    // world.json of a data folder.
    static Result Load(const DataDir& data);
};

}  // namespace sky
