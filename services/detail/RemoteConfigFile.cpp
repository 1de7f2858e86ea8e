#include "services/detail/RemoteConfigFile.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace sky::detail {
namespace {

std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return fmt::format("{} ({})", v.type_name(), text);
}

}  // namespace

bool RemoteConfigFile::Parse(const std::string& text, std::map<std::string, std::string>& values,
                             std::string& fault) {
    values.clear();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        fault = "the file is empty; expected an object of text values such as {\"interstitialDisplay\": \"false\"}";
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and why.
        if (auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
        fault = "not valid JSON: " + what;
        return false;
    }
    if (!doc.is_object()) {
        fault = fmt::format("expected an object of text values, got {}", Describe(doc));
        return false;
    }
    std::map<std::string, std::string> read;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            fault = fmt::format("\"{}\": expected a text value (in double quotes), got {}", it.key(), Describe(it.value()));
            return false;
        }
        read[it.key()] = it.value().get<std::string>();
    }
    values = std::move(read);
    return true;
}

RemoteConfigFile::Result RemoteConfigFile::Read(const std::filesystem::path& path,
                                                std::map<std::string, std::string>& values, std::string& fault) {
    values.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Result::Missing;
    if (std::filesystem::is_directory(path, ec)) {
        fault = "is a folder, not a file";
        return Result::Broken;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fault = "cannot be read";
        return Result::Broken;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        fault = "cannot be read";
        return Result::Broken;
    }
    return Parse(text.str(), values, fault) ? Result::Loaded : Result::Broken;
}

RemoteConfigFile::Stamp RemoteConfigFile::StampOf(const std::filesystem::path& path) {
    Stamp s;
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return s;
    s.exists = true;
    s.written = std::filesystem::last_write_time(path, ec);
    if (std::filesystem::is_regular_file(status)) {
        auto size = std::filesystem::file_size(path, ec);
        s.size = ec ? 0 : size;
    }
    return s;
}

}  // namespace sky::detail
