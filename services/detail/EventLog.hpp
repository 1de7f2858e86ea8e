#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sky::detail {

// An append-only file of text lines. Each line goes to the operating system in
// one write as it is added (no buffer in the process), so a kill keeps every
// line added before it; a line torn by an earlier crash is ended before the
// first new one, so it cannot swallow it.
class EventLog {
public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Opens (creating) `path` for appending; on failure `error` says why.
    bool Open(const std::filesystem::path& path, std::string& error);
    // Appends `line` and a newline; on failure `error` says why.
    bool Append(std::string_view line, std::string& error);
    void Close();
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

private:
    bool WriteAll(std::string_view bytes, std::string& error);
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace sky::detail
