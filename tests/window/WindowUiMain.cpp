// The window interface tests (the pad on the menus, every screen's fit) in
// a private Xvfb with a screen large enough for the ultra-wide window, so
// they run the same on every machine and open nothing on a desktop. Without
// Xvfb they run on the display there is, else on SDL's off-screen driver.
// Usage: window_ui SHOT_FOLDER [gtest flags]
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/window/GameWindow.hpp"

namespace {

constexpr const char* kInnerMark = "SKYHOP_WINDOW_UI_INNER";

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        const std::string dir = dirs.substr(from, to - from);
        if (!dir.empty() && access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
        from = to + 1;
    }
    return false;
}

// Runs this program again inside xvfb-run; -1 when no X server came up.
int UnderXvfb(const std::vector<std::string>& self) {
    const std::filesystem::path started = sky::windowtest::ShotFolder() / "xvfb-started";
    std::error_code ec;
    std::filesystem::remove(started, ec);
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        setenv(kInnerMark, started.c_str(), 1);
        // In the sanitizer build: the X server's and xvfb-run's own leftovers
        // are not ours to report (the window loop's leaks are checked by its
        // unit tests).
        setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
        std::vector<std::string> args = {"/usr/bin/env", "xvfb-run", "-a", "-s", "-screen 0 2560x1440x24"};
        args.insert(args.end(), self.begin(), self.end());
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!std::filesystem::exists(started)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> self(argv, argv + argc);  // with the test flags, for the run under Xvfb
    ::testing::InitGoogleTest(&argc, argv);
    if (argc >= 2) sky::windowtest::ShotFolder() = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(sky::windowtest::ShotFolder());
    // The window is often behind others or unfocused; the pad still counts.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);

    if (const char* mark = std::getenv(kInnerMark)) {
        std::FILE* f = std::fopen(mark, "w");
        if (f) std::fclose(f);
        std::printf("X display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
    } else if (OnPath("xvfb-run") && OnPath("Xvfb")) {
        const int code = UnderXvfb(self);
        if (code >= 0) return code;
        std::printf("xvfb-run could not start an X server; running on what there is\n");
    }
    return RUN_ALL_TESTS();
}
