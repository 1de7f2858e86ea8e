/*
 * Finds the game's data folder, names files in it for messages and reads them whole. Root tries a
 * list of candidate folders and takes the first that passes IsDataDir; a helper that cannot work
 * out its folder returns an empty path, which that test turns down.
 */
#include "scenes/world/DataDir.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace sky {
namespace {

std::filesystem::path SourceTreeData() {
#ifdef SKYHOP_SOURCE_DIR
    return std::filesystem::path(SKYHOP_SOURCE_DIR) / "data";
#else
    // Without the build's definition this file's own place tells where the
    // tree is: scenes/world/DataDir.cpp sits two folders below it.
    std::filesystem::path self(__FILE__);
    // For /src/scenes/world/DataDir.cpp the three steps up give /src, hence /src/data. A relative
    // __FILE__ would depend on the working folder, so it is not used.
    if (self.is_absolute()) return self.parent_path().parent_path().parent_path() / "data";
    return {};
#endif
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// Where `cmake --install` puts the data: PREFIX/share/skyhop/data beside PREFIX/bin.
std::filesystem::path InstalledData() {
    auto dir = ExecutableDir();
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

// The error code overload makes an unreadable folder count as no match instead of throwing.
bool IsDataDir(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p / "world.json", ec);
}

}  // namespace

std::filesystem::path DataDir::Root() {
    // A folder set by hand is taken without looking for world.json in it; an empty variable counts
    // as unset.
    if (const char* env = std::getenv("SKYHOP_DATA_DIR"); env && *env) return env;
    for (const auto& candidate : {InstalledData(), ExecutableData(), SourceTreeData(), CurrentData()})
        if (IsDataDir(candidate)) return candidate;
    return "data";
}

std::string DataDir::DisplayName(const std::filesystem::path& file) {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, Root(), ec);
    // A relative path that starts with ".." leads out of the data folder, so such a file keeps its
    // given path.
    if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return (std::filesystem::path("data") / rel).string();
    return file.string();
}

bool DataDir::ReadText(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read (set SKYHOP_DATA_DIR to the folder that holds it)", DisplayName(file));
        return false;
    }
    std::ostringstream s;
    // An empty file still succeeds, with `text` empty.
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace sky
