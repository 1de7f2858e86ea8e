#include "engine/store/DataPaths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sky {

namespace {

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // A session without HOME (some service managers) still has a passwd entry.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

// The XDG rule: a variable that is unset, empty or relative is ignored.
std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && *value) {
        std::filesystem::path dir(value);
        if (dir.is_absolute()) return dir / "skyhop";
    }
    return HomeDir() / fallbackUnderHome / "skyhop";
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path DefaultStateDir() {
    return XdgDir("XDG_STATE_HOME", ".local/state");
}

}  // namespace sky
