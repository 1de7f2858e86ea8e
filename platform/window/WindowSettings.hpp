#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sky {

// What the window remembers between runs (window.json in the config folder):
// whether the player last chose full screen.
struct WindowSettings {
    bool fullscreen = false;

    // Reads the JSON text; on a fault `error` names the field and the
    // defaults come back.
    // `fileName` is how the message names the file.
    static WindowSettings Parse(std::string_view text, std::string* error, const std::string& fileName = "window.json");
    std::string ToJson() const;

    // A missing file gives the defaults quietly; a broken one gives them
    // after a warning naming the file and the field (the file is left alone
    // until the player's next toggle writes it).
    static WindowSettings Load(const std::filesystem::path& file);
    // False, after a warning, when the file cannot be written.
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace sky
