// The window smoke test: the game in a real X window (Xvfb when it can be
// had), a screenshot that must show a picture, a frame loop that ran, and a
// clean exit on SIGTERM.
// Usage: window_smoke SKYHOP WORK_DIR
// Exit 0 passed, 1 failed, 77 skipped (no X server at all).
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSkip = 77;
constexpr const char* kInnerMark = "SKYHOP_SMOKE_INNER";
constexpr int kFrames = 30;

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    return false;
}

// Starts `args` with stdout and stderr into `output` and the XDG folders
// under `home`, so the player's own settings are never touched.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& output, const fs::path& home) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid != 0) return pid;
    FILE* out = std::fopen(output.c_str(), "w");
    if (out) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
    }
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    // No sound card here: keep the sound library's complaints out of the output.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // In the sanitizer build: memory errors still stop the game, but the X,
    // D-Bus and GL libraries' own leftovers at exit are not ours to report
    // (the window loop's leaks are checked by its unit tests).
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::perror(argv[0]);
    _exit(127);
}

// The exit code, or -1 when the program did not end in `seconds` (it is killed).
int Wait(pid_t pid, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// A picture, not a blank or a flat fill: many colours, none covering
// nearly everything.
void CheckPicture(const fs::path& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    Check(px != nullptr, "the screenshot " + file.string() + " is a PNG");
    if (!px) return;
    Check(w == 1280 && h == 720, "the screenshot is 1280x720 (got " + std::to_string(w) + "x" + std::to_string(h) + ")");
    std::map<int, long> colours;
    long dark = 0;
    const long count = static_cast<long>(w) * h;
    for (long i = 0; i < count; ++i) {
        const unsigned char* p = px + i * 3;
        ++colours[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
        if (p[0] < 8 && p[1] < 8 && p[2] < 8) ++dark;
    }
    stbi_image_free(px);
    long most = 0;
    for (const auto& [c, k] : colours) most = std::max(most, k);
    Check(dark < count * 9 / 10, "the screenshot is not blank (" + std::to_string(dark * 100 / count) + "% black)");
    Check(colours.size() >= 32, "the screenshot has many colours (" + std::to_string(colours.size()) + ")");
    Check(most < count * 6 / 10,
          "no single colour fills the screenshot (the commonest covers " + std::to_string(most * 100 / count) + "%)");
}

int Inner(const fs::path& skyhop, const fs::path& work) {
    std::printf("X display %s\n", std::getenv("DISPLAY"));
    // 1. The render test scene for 30 frames in a window, then a screenshot.
    const fs::path shot = work / "window.png", out = work / "screenshot-run.txt", home = work / "shot-home";
    std::vector<std::string> args = {skyhop.string(), "--windowed", "--start-scene", "RenderTest", "--frames",
                                      std::to_string(kFrames), "--screenshot", shot.string(), "--data-dir",
                                      (home / "save").string()};
    int code = Wait(Spawn(args, out, home), 120);
    const std::string text = ReadFile(out);
    Check(code == 0, "the screenshot run exits 0 (got " + std::to_string(code) + ")");
    const std::string expected = "Screenshot " + shot.string() + " after " + std::to_string(kFrames) + " frames (x11 video)";
    Check(text.find(expected) != std::string::npos, "it says: " + expected);
    const std::string log = ReadFile(home / "state" / "skyhop" / "skyhop.log");
    std::smatch m;
    bool looped = std::regex_search(log, m, std::regex("Window loop: ([0-9]+) frames")) && std::stoi(m[1]) >= kFrames;
    Check(looped, "the frame loop ran at least " + std::to_string(kFrames) + " frames (log: " +
                      (m.empty() ? std::string("no loop line") : m[0].str()) + ")");
    CheckPicture(shot);
    if (failures) std::printf("--- output of the screenshot run:\n%s--- log:\n%s", text.c_str(), log.c_str());

    // 2. The game left running until SIGTERM: a clean exit that saved.
    const int before = failures;
    const fs::path termOut = work / "sigterm-run.txt", termHome = work / "term-home";
    pid_t pid = Spawn({skyhop.string(), "--windowed", "--data-dir", (termHome / "save").string()}, termOut, termHome);
    const fs::path termLog = termHome / "state" / "skyhop" / "skyhop.log";
    for (int i = 0; i < 200 && ReadFile(termLog).find("Window:") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGTERM);
    code = Wait(pid, 20);
    const std::string termText = ReadFile(termLog);
    Check(code == 0, "SIGTERM ends the game with exit 0 (got " + std::to_string(code) + ")");
    Check(termText.find("Stop signal: quitting") != std::string::npos &&
              termText.find("Window loop:") != std::string::npos,
          "the game logged the stop and its frame count");
    Check(fs::exists(termHome / "save" / "settings.db"), "the store is on disk after the stop");
    if (failures > before) std::printf("--- output:\n%s--- log:\n%s", ReadFile(termOut).c_str(), termText.c_str());
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SKYHOP WORK_DIR\n", argv[0]);
        return 2;
    }
    const fs::path skyhop = fs::absolute(argv[1]), work = fs::absolute(argv[2]);
    if (std::getenv(kInnerMark)) return Inner(skyhop, work);

    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    setenv(kInnerMark, "1", 1);
    // A private Xvfb first: the same 1280x720 screen everywhere, and no window
    // popping up on a developer's desktop.
    if (OnPath("xvfb-run") && OnPath("Xvfb")) {
        const fs::path out = work / "xvfb-run.txt";
        pid_t pid = Spawn({"/usr/bin/env", "xvfb-run", "-a", "-s", "-screen 0 1280x720x24", argv[0], argv[1], argv[2]},
                          out, work / "unused");
        int code = Wait(pid, 400);
        std::string text = ReadFile(out);
        std::fputs(text.c_str(), stdout);
        if (text.find("X display") != std::string::npos) return code;
        std::printf("xvfb-run could not start an X server (exit %d)\n", code);
    }
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return Inner(skyhop, work);
    std::printf("SKIP: no X server can be had: DISPLAY is not set and Xvfb does not start "
                "(tools/install-deps installs xvfb and xauth)\n");
    return kSkip;
}
