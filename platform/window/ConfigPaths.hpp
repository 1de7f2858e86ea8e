#pragma once
#include <filesystem>

namespace sky {

// Where the player's settings for this machine live (controls.json,
// window.json): $XDG_CONFIG_HOME/skyhop, else ~/.config/skyhop.
std::filesystem::path DefaultConfigDir();

}  // namespace sky
