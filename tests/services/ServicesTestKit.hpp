#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/AnalyticsService.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every line of the file as JSON; a line that does not parse fails the test.
inline std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : ReadLines(path)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
        out.push_back(j);
    }
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Initialises the service of `world` and lets the delay pass.
inline void StartService(TestWorld& world) {
    AnalyticsService::Initialize();
    world.RealSeconds(AnalyticsService::initDelay() + 0.05);
}

}  // namespace sky::test
