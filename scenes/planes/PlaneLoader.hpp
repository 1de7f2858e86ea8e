#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/planes/PlaneConfig.hpp"

namespace sky {

// Reads data/planes.json and checks every plane at the door (types, ranges,
// unique names, at least one plane), naming file, field and reason on a fault.
class PlaneLoader {
public:
    struct Result {
        std::shared_ptr<const std::vector<PlaneConfig>> planes;  // null on a fault
        std::string error;
        explicit operator bool() const { return planes != nullptr; }
    };

    static Result Parse(std::string_view text, const std::string& fileName);
    static Result Load(const std::filesystem::path& file);
    // data/planes.json from the data folder, read once; null (logged once) on a fault.
    static std::shared_ptr<const std::vector<PlaneConfig>> Shared();
    // Plane `number` (1-based) of the shared list; out of range gives plane 1.
    static const PlaneConfig* Plane(int number);
};

}  // namespace sky
