/*
 * Settles which folder game data is read from, then reads files out of it and words the failures.
 * Find takes an explicit choice without checking it, while the places it guesses must hold a
 * world.json to count. Read builds the path and display name and leaves the reading to ReadText,
 * which adds a hint about choosing another folder when FieldReader::ReadFile fails.
 */
#include "content/DataDir.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

#include "content/FieldReader.hpp"

namespace sky {
namespace {

std::filesystem::path SourceTreeData() {
#ifdef SKYHOP_SOURCE_DIR
    return std::filesystem::path(SKYHOP_SOURCE_DIR) / "data";
#else
    // Without the build's definition this file's own place tells where the
    // tree is: content/DataDir.cpp sits one folder below it.
    std::filesystem::path self(__FILE__);
    // A relative __FILE__ would depend on the working folder, so it gives an empty path, which
    // IsDataDir turns down.
    if (self.is_absolute()) return self.parent_path().parent_path() / "data";
    return {};
#endif
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    // The link exists on Linux; where it cannot be read, the empty result rules out both places
    // derived from it.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Where `cmake --install` puts the data: PREFIX/share/skyhop/data beside PREFIX/bin.
std::filesystem::path InstalledData() {
    auto dir = ExecutableDir();
    // An executable in /usr/local/bin gives /usr/local/share/skyhop/data.
    return dir.empty() ? dir : dir.parent_path() / "share" / "skyhop" / "data";
}

std::filesystem::path ExecutableData() {
    auto dir = ExecutableDir();
    return dir.empty() ? dir : dir / "data";
}

std::filesystem::path CurrentData() {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path() : cwd / "data";
}

bool IsDataDir(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p / "world.json", ec);
}

}  // namespace

DataDir DataDir::Find(const std::filesystem::path& given) {
    // Taken unchecked, so a mistyped folder shows up as a read error naming it instead of quietly
    // falling back to other data.
    if (!given.empty()) return DataDir(given);
    if (const char* env = std::getenv("SKYHOP_DATA_DIR"); env && *env) return DataDir(env);
    for (const auto& candidate : {InstalledData(), ExecutableData(), SourceTreeData(), CurrentData()})
        if (IsDataDir(candidate)) return DataDir(candidate);
    // Nothing was found; the first read then fails with a message that names this folder.
    return DataDir("data");
}

DataDir DataDir::SourceTree() { return DataDir(SourceTreeData()); }

std::string DataDir::DisplayName(const std::filesystem::path& file) const {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, root_, ec);
    // A relative path starting with ".." lies outside the folder. With root /opt/mod,
    // /opt/mod/levels/a.json shows as data/levels/a.json, whatever the folder is called.
    if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return (std::filesystem::path("data") / rel).string();
    return file.string();
}

bool DataDir::ReadText(const std::filesystem::path& file, std::string& text, std::string& error) const {
        // A file that cannot be read is named in full: where it was looked for is the point.
    if (FieldReader::ReadFile(file, file.string(), text, error)) return true;
    error += fmt::format(" (the data folder is {}; --game-data DIR or SKYHOP_DATA_DIR names another)", root_.string());
    return false;
}

bool DataDir::Read(const std::string& name, std::string& text, std::string& shownAs, std::string& error) const {
    const std::filesystem::path file = File(name);
    shownAs = DisplayName(file);
    return ReadText(file, text, error);
}

}  // namespace sky
