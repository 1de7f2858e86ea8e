#pragma once
#include <filesystem>
#include <string>

namespace sky {

// Where the game's data files (world.json, planes.json, levels/) are found:
// $SKYHOP_DATA_DIR when set, else where `cmake --install` put them
// (PREFIX/share/skyhop/data), else data/ beside the executable, in the source
// tree this program was built from, or in the working folder.
class DataDir {
public:
    static std::filesystem::path Root();
    // A file inside the data folder.
    static std::filesystem::path File(const std::string& name) { return Root() / name; }
    // How messages name a data file: "data/world.json" for one in the data
    // folder, the path as given otherwise.
    static std::string DisplayName(const std::filesystem::path& file);
    // The whole file as text; false with `error` naming the file when it cannot be read.
    static bool ReadText(const std::filesystem::path& file, std::string& text, std::string& error);
};

}  // namespace sky
