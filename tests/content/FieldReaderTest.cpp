/*
 * Feeds damaged content to the world, plane, level and remote-config parsers and checks that the
 * error is short, printable and names the place at fault. Most damaged texts are made from the
 * shipped files by replacing one piece, so the rest of the file stays as it ships. Later tests
 * check the quoting helpers directly, then run the whole ContentLoader on a temporary copy of the
 * data, first intact and then with three files spoiled. The last one compares the reward table
 * with fixed numbers.
 */
#include "content/FieldReader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ContentLoader.hpp"
#include "content/DataDir.hpp"
#include "content/levels/LevelLoader.hpp"
#include "content/planes/PlaneLoader.hpp"
#include "content/world/WorldLoader.hpp"
#include "services/detail/RemoteConfigFile.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// text, which With then reports as a missing `from`.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Shipped(const std::string& name) { return ReadFile(DataDir::SourceTree().File(name)); }

// `text` with its first `from` replaced by `to`.
std::string With(std::string text, const std::string& from, const std::string& to) {
    // The shipped data may change. Without this check a piece no longer found would leave the text
    // unbroken, and the case would fail later for a less obvious reason.
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A depth of 2 gives "[[]]", which is valid JSON, so depth is the one thing wrong with it.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// `count` copies of `item`, comma separated.
std::string Repeat(const std::string& item, std::size_t count) {
    std::string out;
    out.reserve((item.size() + 1) * count);
    // The comma goes before every item but the first, so three copies of "a" give "a,a,a" with no
    // trailing comma to spoil the JSON.
    for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + item;
    return out;
}

std::string WorldError(const std::string& text) { return WorldLoader::Parse(text, "data/world.json").error; }
std::string PlanesError(const std::string& text) { return PlaneLoader::Parse(text, "data/planes.json").error; }
std::string LevelsError(const std::string& text) {
    return LevelLoader::Parse(text, "data/levels/free_mode.json", ShippedContent()->layout.get()).error;
}
// The map is discarded. A text that parses well gives an empty fault, which cannot match an
// expected message.
std::string RemoteError(const std::string& text) {
    std::map<std::string, std::string> values;
    std::string fault;
    detail::RemoteConfigFile::Parse(text, values, fault, "remote-config.json");
    return fault;
}

// What once stopped the game, crashed it or slowed every frame: each is now a
// rejection naming the file, the field and the reason, with a short quote.
TEST(FieldReader, HostileFiles_AreRejectedNamingFileFieldAndReason) {
    const std::string world = Shipped("world.json"), planes = Shipped("planes.json"),
                      free = Shipped("levels/free_mode.json");
    struct Case {
        const char* what;
        // A function, not a finished text, so that the huge inputs are built one at a time and a
        // failed replacement is reported under its own case name.
        std::function<std::string()> error;
        const char* expected;  // the start of the message
    };
    // Replacements have to leave valid JSON around the damage. The mass case puts its number in
    // front and hands the shipped value to a new key "x"; the route and calls cases insert a whole
    // task before the shipped ones, which is why the fault is at tasks[0]. The tower case adds
    // 200000 lines to those already there, so its expected text stops at "200" and does not depend
    // on how many the file ships with. The value -3.5e38 lies just past the largest float, about
    // 3.4e38.
    const Case cases[] = {
        {"a number beyond a double in world.json", [&] { return WorldError(With(world, "51277", "1e400")); },
         "data/world.json: seed: a number beyond any the game can use"},
        {"one in planes.json",
         [&] { return PlanesError(With(planes, "\"mass\": ", "\"mass\": -1e400, \"x\": ")); },
         "data/planes.json: planes[0].mass: a number beyond any the game can use"},
        {"one in remote-config.json", [] { return RemoteError(R"({"interstitialDisplay": 1e400})"); },
         "remote-config.json: interstitialDisplay: a number beyond any the game can use"},
        {"nesting 100,000 deep in world.json",
         [&] { return WorldError(With(world, "51277", Nested(100000))); },
         "data/world.json: line 2: nested deeper than 64 levels"},
        {"in a level", [&] { return LevelsError(Nested(100000)); },
         "data/levels/free_mode.json: line 1: nested deeper than 64 levels"},
        {"in remote-config.json", [] { return RemoteError("{\"a\": " + Nested(100000) + "}"); },
         "remote-config.json: line 1: nested deeper than 64 levels"},
        {"a coordinate finite as a double, infinite as a float",
         [&] { return WorldError(With(world, "\"x\": 15000", "\"x\": -3.5e38")); },
         "data/world.json: islands[1].x: expected a number from -10000000 to 10000000, got -3.5e+38"},
        {"an island far outside the sea", [&] { return WorldError(With(world, "\"x\": 15000", "\"x\": 900000")); },
         "data/world.json: islands[1].x: (900000, 5000) lies outside the sea"},
        {"an island whose height grid would not fit",
         [&] { return WorldError(With(world, "\"radius\": 3000", "\"radius\": 9000000")); },
         "data/world.json: islands[0].radius: 9000000 is more than 200 terrain cells"},
        {"200,000 checkpoints",
         [&] { return LevelsError(With(free, "\"tasks\": [", "\"tasks\": [ { \"kind\": \"land\", \"airport\": "
                                        "\"HomeAirport\", \"text\": \"L\", \"route\": [" + Repeat("[0, 300, 0]", 200000) + "] },")); },
         "data/levels/free_mode.json: levels[0].tasks[0].route: expected at most 50 points, got 200000"},
        {"200,000 calls to the tower",
         [&] { return LevelsError(With(free, "\"tasks\": [", "\"tasks\": [ { \"kind\": \"land\", \"airport\": "
                                        "\"HomeAirport\", \"text\": \"L\", \"calls\": [" +
                                        Repeat(R"({ "at": [0, 300, 0], "text": "T" })", 200000) + "] },")); },
         "data/levels/free_mode.json: levels[0].tasks[0].calls: expected at most 50 entries, got 200000"},
        {"200,000 lines of the tower's script",
         [&] { return LevelsError(With(free, "\"tower\": [", "\"tower\": [" + Repeat(R"({ "text": "T" })", 200000) + ",")); },
         "data/levels/free_mode.json: levels[0].tower: expected at most 50 entries, got 200"},
        {"a NUL in a key is shown, not cut", [&] { return WorldError(With(world, "\"seed\"", "\"se\\u0000ed\"")); },
         "data/world.json: se\\x00ed: unknown field"},
        {"a NUL in a remote key", [] { return RemoteError("{\"a\\u0000b\": 3}"); },
         "remote-config.json: a\\x00b: expected a text"},
        {"bad UTF-8 in a name",
         [&] { return WorldError(With(world, "\"HomeIsland\"", "\"Home\xff\xfeIsland\"")); },
         "data/world.json: not valid JSON: parse error"},
        {"bad UTF-8 in remote-config.json", [] { return RemoteError("{\"a\": \"\xc3\x28\"}"); },
         "remote-config.json: not valid JSON: parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = c.error();
        // rfind with position 0 matches at the start alone, so the message must begin with the
        // expected text.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_LT(error.size(), 400u) << "a short excerpt only: " << error.substr(0, 400);
        // The cast matters where char is signed: bytes of a UTF-8 letter would be negative there
        // and count as unprintable.
        for (char ch : error) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20) << "unprintable in: " << error;
    }
}

TEST(FieldReader, Show_QuotesAShortPrintableExcerpt) {
    EXPECT_EQ(FieldReader::Show(nlohmann::json("a\nb")), "\"a\\nb\"");
    // The opening quote, 36 letters and three dots make 40 bytes, the same size the 100000-number
    // array is cut to below.
    EXPECT_EQ(FieldReader::Show(nlohmann::json(std::string(1000, 'x'))), "\"" + std::string(36, 'x') + "...");
    nlohmann::json big = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) big.push_back(i);
    EXPECT_EQ(FieldReader::Show(big).size(), 40u);
    // Cut inside a two-byte letter: the letter goes whole or not at all.
    const std::string shown = FieldReader::Show(nlohmann::json(std::string(35, 'x') + "\xc3\xa9\xc3\xa9\xc3\xa9"));
    // Before the dots there is room for 37 bytes. The quote and 35 letters take 36, and the
    // two-byte letter does not fit in the one left, so the result is 39 bytes long.
    EXPECT_EQ(shown, "\"" + std::string(35, 'x') + "...");
    // The length 4 is passed because a string built from the literal alone would end at the NUL.
    EXPECT_EQ(FieldReader::Printable(std::string("a\0b\xff", 4)), "a\\x00b\\xff");
}

// A copy of the shipped data in a folder of the test's own.
class DataCopy {
public:
    // The process id keeps test processes running side by side out of each other's folder.
    // Leftovers of an earlier run with the same id are removed before copying.
    DataCopy() : root_(std::filesystem::temp_directory_path() / ("skyhop-content-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::copy(DataDir::SourceTree().root(), root_, std::filesystem::copy_options::recursive);
    }
    ~DataCopy() { std::filesystem::remove_all(root_); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so a Load
    // that follows sees the full text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / name, std::ios::binary) << text; }
    DataDir dir() const { return DataDir(root_); }

private:
    std::filesystem::path root_;
};

TEST(ContentLoader, Load_ReadsEveryFileOnceOrReportsEveryFaultAtOnce) {
    // The intact load has to come first, since the writes further down spoil this same copy.
    DataCopy data;
    ContentLoader::Result good = ContentLoader::Load(data.dir());
    ASSERT_TRUE(good) << good.Report();
    EXPECT_TRUE(good.content->layout) << "the world is generated once, with the load";
    EXPECT_EQ(good.content->Levels(1)->levels.size(), 10u);
    EXPECT_EQ(good.content->Levels(3)->levels.size(), 1u);
    EXPECT_EQ(good.content->rewards->rows.size(), 10u);

    data.Write("world.json", With(Shipped("world.json"), "51277", "\"many\""));
    // Two faults in one file, in different planes: the first "fixed" belongs to planes[0] and the
    // first span of 42 to planes[5]. With one fault each from the world and the rewards, that
    // makes the four expected.
    data.Write("planes.json", With(With(Shipped("planes.json"), "\"fixed\"", "\"folding\""), "\"span\": 42", "\"span\": 0"));
    data.Write("rewards.json", "{ \"levels\": [ ");
    ContentLoader::Result broken = ContentLoader::Load(data.dir());
    EXPECT_FALSE(broken);
    ASSERT_EQ(broken.faults.size(), 4u) << broken.Report();
    EXPECT_EQ(broken.faults[0].rfind("data/world.json: seed: expected a whole number", 0), 0u) << broken.faults[0];
    EXPECT_EQ(broken.faults[1].rfind("data/planes.json: planes[0].gear: expected one of fixed, retractable", 0), 0u)
        << broken.faults[1];
    EXPECT_EQ(broken.faults[2].rfind("data/planes.json: planes[5].span: expected a number from 4 to 120, got 0", 0), 0u)
        << "a broken plane does not hide the next one's fault: " << broken.faults[2];
    EXPECT_EQ(broken.faults[3].rfind("data/rewards.json: not valid JSON", 0), 0u) << broken.faults[3];
    EXPECT_EQ(broken.Report(), broken.faults[0] + "\n" + broken.faults[1] + "\n" + broken.faults[2] + "\n" + broken.faults[3]);
}

TEST(ContentLoader, RewardTable_IsTheShippedOne) {
    // What completing each level paid before the table became data.
    const int coins[] = {1000, 1500, 1500, 2000, 2000, 2500, 2500, 3000, 4000, 5000};
    // Each is 500 less than the coins for the same level, for example 500 against 1000 for level
    // 1, so a mix-up of rewardText and totalText would show.
    const char* shown[] = {"500", "1000", "1000", "1500", "1500", "2000", "2000", "2500", "3500", "4500"};
    const RewardTable& table = *ShippedContent()->rewards;
    for (int level = 1; level <= 10; ++level) {
        const RewardTable::Row* row = table.Find(level);
        ASSERT_TRUE(row) << level;
        EXPECT_EQ(row->coins, coins[level - 1]);
        EXPECT_EQ(row->totalText, std::to_string(coins[level - 1]));
        EXPECT_EQ(row->rewardText, shown[level - 1]);
    }
    EXPECT_FALSE(table.Find(11)) << "no row past the last level";
}

}  // namespace
}  // namespace sky
