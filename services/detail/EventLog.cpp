/*
 * Appends text lines to one file through a POSIX descriptor. Open must succeed before Append can,
 * and both report failure as false with a message in `error`.
 */
#include "services/detail/EventLog.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sky::detail {

EventLog::~EventLog() { Close(); }

bool EventLog::Open(const std::filesystem::path& path, std::string& error) {
    Close();
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Set before the check below, since WriteAll writes to fd_.
    fd_ = fd;
    path_ = path;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
        // The first descriptor is write-only, so the last byte needs one for reading. If it cannot
        // be read, no newline is added.
        int rd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (rd >= 0) {
            if (::pread(rd, &last, 1, st.st_size - 1) != 1) last = '\n';
            ::close(rd);
        }
        // Ends a line that was cut off, so that the next one is not glued to it.
        if (last != '\n' && !WriteAll("\n", error)) {
            Close();
            return false;
        }
    }
    return true;
}

bool EventLog::Append(std::string_view line, std::string& error) {
    if (fd_ < 0) {
        error = "the file is not open";
        return false;
    }
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line);
    bytes.push_back('\n');
    return WriteAll(bytes, error);
}

bool EventLog::WriteAll(std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        // write may take fewer bytes than asked: if it takes 6 of 10, the last 4 go round again.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void EventLog::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace sky::detail
