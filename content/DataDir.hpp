#pragma once
#include <filesystem>
#include <string>

namespace sky {

// The folder the game's data files (world.json, planes.json, levels/ …) are
// read from. Found once at start-up: the folder given on the command line,
// else $SKYHOP_DATA_DIR (how modders point the game at their own files),
// else where `cmake --install` put them (PREFIX/share/skyhop/data), else
// data/ beside the executable, in the source tree this program was built
// from, or in the working folder. Tests name a folder directly.
class DataDir {
public:
    explicit DataDir(std::filesystem::path root) : root_(std::move(root)) {}
    // `given` is the command line's choice (empty: none).
    static DataDir Find(const std::filesystem::path& given = {});
    // The data folder of the source tree this program was built from.
    static DataDir SourceTree();

    const std::filesystem::path& root() const { return root_; }
    // A file inside the data folder.
    std::filesystem::path File(const std::string& name) const { return root_ / name; }
    // How messages name a data file: "data/world.json" for one in the data
    // folder, the path as given otherwise.
    std::string DisplayName(const std::filesystem::path& file) const;
    // The whole file as text; false with `error` naming the file (and how
    // to point the game elsewhere) when it cannot be read.
    bool ReadText(const std::filesystem::path& file, std::string& text, std::string& error) const;
    // The same for the file `name` of the folder; `shownAs` is its DisplayName.
    bool Read(const std::string& name, std::string& text, std::string& shownAs, std::string& error) const;

private:
    std::filesystem::path root_;
};

}  // namespace sky
