#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace sky::detail {

// The remote configuration as the analytics service fetched it: a JSON object
// whose values are all texts, e.g. {"interstitialDisplay": "false"}.
struct RemoteConfigFile {
    enum class Result { Loaded, Missing, Broken };

    // Reads `path`; on Broken, `fault` names the file, the field and what is
    // wrong (values stay empty).
    static Result Read(const std::filesystem::path& path, std::map<std::string, std::string>& values,
                       std::string& fault);
    // Parses the text of such a file; `fault` names the file as `fileName`.
    static bool Parse(const std::string& text, std::map<std::string, std::string>& values, std::string& fault,
                      const std::string& fileName = "remote-config.json");

    // What identifies a version of the file on disk, to notice changes.
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::filesystem::path& path);
};

}  // namespace sky::detail
