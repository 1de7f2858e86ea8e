#pragma once
#include <stdexcept>
#include <string>

namespace sky {

// A fault in a data file, already worded for the player or developer who has
// to fix it: "data/world.json: islands[2].radius: expected a positive
// number, got \"big\"". Thrown only inside the loaders, which catch it at the
// door and hand back the message.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sky
