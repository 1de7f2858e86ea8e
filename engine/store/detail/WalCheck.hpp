#pragma once
// Internal to engine/store: reads a write-ahead log the way SQLite replays
// it, to tell a log that lost committed values from one a kill cut short.
#include <filesystem>
#include <string>

namespace sky::detail {

struct WalReport {
    bool damaged = false;
    int goodCommits = 0;     // commits SQLite will replay
    int droppedCommits = 0;  // commits written after the damage, which SQLite skips
    std::string what;        // completes "the log ... " for the log line
};

// A log whose header is unreadable while frames follow it, or whose chain of
// checksums breaks before a later commit of the same generation, is damaged:
// SQLite silently replays only what comes before the break. A torn last frame
// (the game killed while writing a commit nobody was told of) is not damage.
WalReport CheckWal(const std::filesystem::path& wal);

}  // namespace sky::detail
