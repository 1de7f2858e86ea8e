/*
 * Turns a JSON object of text settings into a map and takes stamps of the file on disk, so that a
 * caller can compare two of them and notice a change. Read tells an absent file from a broken one
 * and passes the text on to Parse, which checks it through FieldReader. Both clear the caller's
 * map before anything can fail, so settings from an earlier call never outlive a failed one.
 */
#include "services/detail/RemoteConfigFile.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "content/FieldReader.hpp"

namespace sky::detail {
namespace {

// More settings than the service could ever send means a broken file.
constexpr std::size_t kMostValues = 1000;
constexpr std::size_t kLongestValue = 10000;

}  // namespace

bool RemoteConfigFile::Parse(const std::string& text, std::map<std::string, std::string>& values, std::string& fault,
                             const std::string& fileName) {
    values.clear();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        fault = fileName + ": the file is empty; expected an object of text values such as {\"interstitialDisplay\": \"false\"}";
        return false;
    }
    // Values gather here first: if the third key is at fault, the two already read are dropped
    // with this map and `values` stays empty.
    std::map<std::string, std::string> read;
    fault = FieldReader::Attempt(fileName, [&] {
        const nlohmann::json doc = FieldReader::Parse(text, fileName);
        if (!doc.is_object())
            FieldReader::Reject(fileName, "(top level)",
                              fmt::format("expected an object of text values, got {} {}", doc.type_name(), FieldReader::Show(doc)));
        FieldReader f(doc, fileName, "");
        const auto keys = f.Keys();
        if (keys.size() > kMostValues)
            f.Fail("(top level)", fmt::format("{} values; the service sends at most {}", keys.size(), kMostValues));
        for (const std::string& key : keys) read[key] = f.Text(key, kLongestValue);
    });
    if (!fault.empty()) return false;
    values = std::move(read);
    return true;
}

RemoteConfigFile::Result RemoteConfigFile::Read(const std::filesystem::path& path,
                                                std::map<std::string, std::string>& values, std::string& fault) {
    values.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Result::Missing;
    std::string text;
    if (!FieldReader::ReadFile(path, path.string(), text, fault)) return Result::Broken;
    return Parse(text, values, fault, path.string()) ? Result::Loaded : Result::Broken;
}

RemoteConfigFile::Stamp RemoteConfigFile::StampOf(const std::filesystem::path& path) {
    Stamp s;
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    // An absent file gives the default stamp, so two looks at a file that is still absent compare
    // equal.
    if (ec || !std::filesystem::exists(status)) return s;
    s.exists = true;
    s.written = std::filesystem::last_write_time(path, ec);
    // Other kinds, such as a directory, keep size 0, because file_size has no portable meaning for
    // them.
    if (std::filesystem::is_regular_file(status)) {
        auto size = std::filesystem::file_size(path, ec);
        s.size = ec ? 0 : size;
    }
    return s;
}

}  // namespace sky::detail
