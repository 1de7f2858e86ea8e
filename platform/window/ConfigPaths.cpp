/*
 * Picks the settings folder by trying the XDG variable, HOME, the user's passwd entry and the
 * working directory in turn.
 */
#include "platform/window/ConfigPaths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sky {

std::filesystem::path DefaultConfigDir() {
    // The XDG rule: an unset, empty or relative value is ignored.
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value && *value) {
        std::filesystem::path dir(value);
        if (dir.is_absolute()) return dir / "skyhop";
    }
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config/skyhop";
    // getpwuid gives null for a user without an entry, so the pointer is tested before its field.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::filesystem::path(entry->pw_dir) / ".config/skyhop";
    return std::filesystem::current_path() / ".config/skyhop";
}

}  // namespace sky
