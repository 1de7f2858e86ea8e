/*
 * Converts the remembered window choice to JSON and back. Load hands the file's text to Parse, and
 * Save writes what ToJson builds. Both log their own warnings, while Parse reports only through
 * its error string.
 */
#include "platform/window/WindowSettings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "content/FieldReader.hpp"
#include "engine/core/Log.hpp"

namespace sky {

WindowSettings WindowSettings::Parse(std::string_view text, std::string* error, const std::string& fileName) {
    WindowSettings s;
    std::string fault = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& f) {
        f.OnlyKnown({"fullscreen"});
        s.fullscreen = f.OptionalBool("fullscreen").value_or(false);
    });
    if (error) *error = fault;
    // A fault can turn up after s was partly filled, so a fresh default is returned, not s.
    return fault.empty() ? s : WindowSettings{};
}

std::string WindowSettings::ToJson() const {
    nlohmann::json root;
    root["fullscreen"] = fullscreen;
    return root.dump(2) + "\n";
}

WindowSettings WindowSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::string text, error;
    WindowSettings s;
    if (FieldReader::ReadFile(file, file.string(), text, error)) s = Parse(text, &error, file.string());
    if (!error.empty()) Log::Warning("Window settings: {}; opening in a window", error);
    return s;
}

bool WindowSettings::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file);
    out << ToJson();
    // Output is buffered, so a full disk may only show at the flush. A stream that never opened,
    // for example because the directory could not be made, fails here too.
    if (!out.flush()) {
        Log::Warning("Window settings: cannot write {}; the choice lasts for this run only", file.string());
        return false;
    }
    return true;
}

}  // namespace sky
