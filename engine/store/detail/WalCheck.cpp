#include "engine/store/detail/WalCheck.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace sky::detail {
namespace {

constexpr std::uint32_t kMagicLittle = 0x377f0682;  // checksums over little-endian words
constexpr std::uint32_t kMagicBig = 0x377f0683;     // checksums over big-endian words
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;

std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct Sum {
    std::uint32_t s0 = 0, s1 = 0;
};

// The log's running checksum: pairs of 32-bit words, in the byte order its magic names.
void Add(Sum& sum, const unsigned char* p, std::size_t n, bool bigEndian) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::uint32_t a, b;
        if (bigEndian) {
            a = Big32(p + i);
            b = Big32(p + i + 4);
        } else {
            a = std::uint32_t{p[i]} | (std::uint32_t{p[i + 1]} << 8) | (std::uint32_t{p[i + 2]} << 16) |
                (std::uint32_t{p[i + 3]} << 24);
            b = std::uint32_t{p[i + 4]} | (std::uint32_t{p[i + 5]} << 8) | (std::uint32_t{p[i + 6]} << 16) |
                (std::uint32_t{p[i + 7]} << 24);
        }
        sum.s0 += a + sum.s1;
        sum.s1 += b + sum.s0;
    }
}

bool ValidPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

}  // namespace

WalReport CheckWal(const std::filesystem::path& wal) {
    WalReport report;
    std::ifstream in(wal, std::ios::binary);
    if (!in) return report;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shorter than a header: SQLite never wrote a frame there.
    if (bytes.size() < kHeaderSize) return report;

    const unsigned char* h = bytes.data();
    const std::uint32_t magic = Big32(h);
    const std::uint32_t pageSize = Big32(h + 8);
    const bool big = magic == kMagicBig;
    Sum sum;
    Add(sum, h, 24, big);
    const bool headerOk = (magic == kMagicLittle || magic == kMagicBig) && ValidPageSize(pageSize) &&
                          sum.s0 == Big32(h + 24) && sum.s1 == Big32(h + 28);
    if (!headerOk) {
        // A header is written whole before its first frame; a bad one with
        // bytes after it threw away everything the log held.
        if (bytes.size() > kHeaderSize) {
            report.damaged = true;
            report.what = fmt::format("has a damaged header, so all {} bytes after it are skipped",
                                      bytes.size() - kHeaderSize);
        }
        return report;
    }

    const std::uint32_t salt1 = Big32(h + 16), salt2 = Big32(h + 20);
    const std::size_t frameSize = kFrameHeaderSize + pageSize;
    int brokenAt = -1;  // index of the first frame of this generation that fails its checksum
    int frame = 0;
    for (std::size_t at = kHeaderSize; at + frameSize <= bytes.size(); at += frameSize, ++frame) {
        const unsigned char* f = bytes.data() + at;
        // Other salts: frames of an older generation the log was rewound over.
        if (Big32(f + 8) != salt1 || Big32(f + 12) != salt2) continue;
        const bool commit = Big32(f + 4) != 0;
        if (brokenAt >= 0) {
            if (commit) ++report.droppedCommits;
            continue;
        }
        Sum next = sum;
        Add(next, f, 8, big);
        Add(next, f + kFrameHeaderSize, pageSize, big);
        if (next.s0 != Big32(f + 16) || next.s1 != Big32(f + 20) || Big32(f) == 0) {
            brokenAt = frame;
            continue;
        }
        sum = next;
        if (commit) ++report.goodCommits;
    }
    if (report.droppedCommits > 0) {
        report.damaged = true;
        report.what = fmt::format("is damaged at frame {}: {} later commits are skipped", brokenAt + 1,
                                  report.droppedCommits);
    }
    return report;
}

}  // namespace sky::detail
