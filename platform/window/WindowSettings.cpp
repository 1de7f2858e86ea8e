#include "platform/window/WindowSettings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Log.hpp"

namespace sky {

WindowSettings WindowSettings::Parse(std::string_view text, std::string* error) {
    using Json = nlohmann::json;
    if (error) error->clear();
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return WindowSettings{};
    };
    if (root.is_discarded()) return fail("not valid JSON");
    if (!root.is_object()) return fail("expected an object like {\"fullscreen\": false}");
    WindowSettings s;
    for (const auto& [key, value] : root.items()) {
        if (key != "fullscreen") return fail(key + ": unknown field (known: fullscreen)");
        if (!value.is_boolean()) return fail("fullscreen: expected true or false, got " + value.dump());
        s.fullscreen = value.get<bool>();
    }
    return s;
}

std::string WindowSettings::ToJson() const {
    nlohmann::json root;
    root["fullscreen"] = fullscreen;
    return root.dump(2) + "\n";
}

WindowSettings WindowSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error = in ? "" : "cannot be read";
    WindowSettings s = error.empty() ? Parse(text.str(), &error) : WindowSettings{};
    if (!error.empty()) Log::Warning("Window settings {}: {}; opening in a window", file.string(), error);
    return s;
}

bool WindowSettings::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file);
    out << ToJson();
    if (!out.flush()) {
        Log::Warning("Window settings: cannot write {}; the choice lasts for this run only", file.string());
        return false;
    }
    return true;
}

}  // namespace sky
