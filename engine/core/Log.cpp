/*
 * Sends each log line to the open file, stderr, the registered captures and a bounded list of
 * recent lines. All of them hang off one process-wide LogState, and Write holds its mutex for the
 * whole fan-out, so lines from different threads don't interleave. A LogCapture receives lines
 * from its construction to its destruction.
 */
#include "engine/core/Log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

namespace sky {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> recent;
    // Not owned: each capture adds itself on construction and removes itself on destruction.
    std::vector<LogCapture*> captures;
    std::ofstream file;
    bool echoAll = false;
    bool quiet = false;
};

// The local static is built on the first call, so logging works even from another file's static
// initialisers.
LogState& State() {
    static LogState s;
    return s;
}

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

std::string Stamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Whole milliseconds since the epoch, reduced to the part within the second: 1234567 gives
    // 567.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // The mutex isn't recursive, so nothing below may log while it is held.
    std::lock_guard lock(s.mutex);
    LogLine line{level, std::string(text)};
    if (s.file.is_open()) {
        s.file << Stamp() << ' ' << LevelName(level) << ": " << line.text << '\n';
        s.file.flush();  // a crash right after must not lose the line that explains it
    }
    // Quiet wins over echo; without echo, Info lines stay off the terminal.
    if (!s.quiet && (s.echoAll || level != LogLevel::Info)) {
        std::fprintf(stderr, "%s: %s\n", LevelName(level), line.text.c_str());
    }
    for (LogCapture* c : s.captures) c->lines_.push_back(line);
    // Moves the text away, so it must come after the captures have taken their copies.
    s.recent.push_back(std::move(line));
    if (s.recent.size() > kRecentLimit) s.recent.pop_front();
}

bool Log::OpenFile(const std::filesystem::path& dir, int keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path base = dir / "skyhop.log";
    // Rotate: skyhop.log.(keep-1) falls off, every other file moves up one.
    for (int i = keep - 1; i >= 1; --i) {
        fs::path from = i == 1 ? base : fs::path(base.string() + "." + std::to_string(i - 1));
        fs::path to = base.string() + "." + std::to_string(i);
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    LogState& s = State();
    {
        // The lock ends with this block because the Warning below logs too and would need the same
        // mutex.
        std::lock_guard lock(s.mutex);
        if (s.file.is_open()) s.file.close();
        s.file.open(base, std::ios::out | std::ios::trunc);
    }
    if (!s.file.is_open()) {
        Warning("cannot write the log file {}; logging to the terminal only", base.string());
        return false;
    }
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
}

void Log::SetEcho(bool everything) { State().echoAll = everything; }
void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

const std::deque<LogLine>& Log::Recent() { return State().recent; }

void Log::ClearRecent() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Without this, Write would append to a destroyed capture.
    std::erase(s.captures, this);
}

bool LogCapture::Contains(std::string_view part) const { return Count(part) > 0; }

// Counts matching lines, not occurrences: "a" in the single line "aaa" gives 1. An empty part
// matches every line.
int LogCapture::Count(std::string_view part) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace sky
