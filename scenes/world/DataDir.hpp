#pragma once
#include <filesystem>
#include <string>

namespace sky {

// Where the game's data files (world.json, planes.json, levels/) are found:
// $SKYHOP_DATA_DIR when set, else the data/ folder of the source tree this
// program was built from, else data/ beside the executable or in the
// working folder.
class DataDir {
public:
    static std::filesystem::path Root();
    // A file inside the data folder.
    static std::filesystem::path File(const std::string& name) { return Root() / name; }
    // How messages name a data file: "data/world.json" for one in the data
    // folder, the path as given otherwise.
    static std::string DisplayName(const std::filesystem::path& file);
};

}  // namespace sky
