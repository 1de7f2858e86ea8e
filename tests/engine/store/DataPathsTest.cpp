/*
 * Checks the folders that DefaultDataDir and DefaultStateDir choose, by changing the process
 * environment. A table pairs one XDG value with both expected paths. EnvVar objects set HOME for
 * the whole test and the two XDG variables for one round, then restore them.
 */
#include "engine/store/DataPaths.hpp"

#include <stdlib.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace sky {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string because the setenv or unsetenv below may invalidate the pointer
        // getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Not a copy: the text must outlive this object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataPaths, FollowTheXdgVariablesElseTheHomeFolder) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* data;
        const char* state;
    };
    // Empty and relative values are ignored, as the XDG rules say.
    const Case cases[] = {
        {"/srv/games", "/srv/games/skyhop", "/srv/games/skyhop"},
        {nullptr, "/home/pilot/.local/share/skyhop", "/home/pilot/.local/state/skyhop"},
        {"", "/home/pilot/.local/share/skyhop", "/home/pilot/.local/state/skyhop"},
        {"relative/dir", "/home/pilot/.local/share/skyhop", "/home/pilot/.local/state/skyhop"},
    };
    EnvVar home("HOME", "/home/pilot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both objects end with the round, so the next case starts from the original environment.
        EnvVar data("XDG_DATA_HOME", c.xdg);
        EnvVar state("XDG_STATE_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.data));
        EXPECT_EQ(DefaultStateDir(), std::filesystem::path(c.state));
    }
}

}  // namespace
}  // namespace sky
