#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.hpp"

namespace sky {

class DataDir;

// Reads and checks every game-data file of a data folder, once, at start-up:
// the world (and generates its layout), the planes, each mode's levels
// against that world, the reward table. Every fault of every file is
// collected, so one run shows all that needs mending.
class ContentLoader {
public:
    struct Result {
        std::shared_ptr<const GameContent> content;  // null when any file is broken
        std::vector<std::string> faults;             // one line each: file, field, reason
        explicit operator bool() const { return content != nullptr; }
        // The faults as one message, one a line.
        std::string Report() const;
    };

    static Result Load(const DataDir& data);
};

}  // namespace sky
