#pragma once
#include <fmt/format.h>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The platform log: info, warning and error lines. Lines go to the log file
// (when one is open), to stderr for warnings and errors (or everything with
// echo on), to any live LogCapture, and into a bounded list of recent lines
// that the automation driver searches.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Info(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Warning(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Error(std::string_view(fmt::format(f, std::forward<A>(a)...))); }

    // Opens `dir/skyhop.log`, first rotating older files (skyhop.log.1 … .N).
    // Returns false (and keeps logging elsewhere) when the folder cannot be used.
    static bool OpenFile(const std::filesystem::path& dir, int keep = 5);
    static void CloseFile();
    // Echo every line (not only warnings and errors) to stderr.
    static void SetEcho(bool everything);
    // Silence stderr entirely (tests that provoke errors on purpose).
    static void SetQuiet(bool quiet);

    static const std::deque<LogLine>& Recent();
    static void ClearRecent();
    static constexpr std::size_t kRecentLimit = 20000;
};

// Collects every line written while it lives; tests assert on it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view part) const;
    int Count(std::string_view part) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace sky
