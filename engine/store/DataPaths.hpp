#pragma once
#include <filesystem>

namespace sky {

// Where the player's saves live: $XDG_DATA_HOME/skyhop, else
// ~/.local/share/skyhop. The app lets --data-dir override it.
std::filesystem::path DefaultDataDir();

// Where the logs live: $XDG_STATE_HOME/skyhop, else ~/.local/state/skyhop.
std::filesystem::path DefaultStateDir();

}  // namespace sky
