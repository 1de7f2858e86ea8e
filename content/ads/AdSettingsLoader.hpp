#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "content/ads/AdSettings.hpp"

namespace sky {

class DataDir;

// Reads data/ads.json; every field is optional and falls back to AdSettings.
class AdSettingsLoader {
public:
    struct Result {
        std::shared_ptr<const AdSettings> settings;  // null on a fault
        std::string error;
        explicit operator bool() const { return settings != nullptr; }
    };

    static constexpr const char* kFile = "ads.json";

    static Result Parse(std::string_view text, const std::string& fileName);
    static Result Load(const DataDir& data);
};

}  // namespace sky
