// Seeded mutations of every kind of file the game reads, through the same
// entry points the game uses: none may crash, hang or let an exception out,
// and every rejection must name the file and the field (or the line) with a
// short, printable message. SKYHOP_FUZZ_CASES asks for more cases (default
// 3000), SKYHOP_FUZZ_SEED for another sequence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "content/DataDir.hpp"
#include "content/FieldReader.hpp"
#include "content/levels/LevelLoader.hpp"
#include "content/missions/MissionLoader.hpp"
#include "content/planes/PlaneLoader.hpp"
#include "content/ads/AdSettingsLoader.hpp"
#include "content/rewards/DailyRewardLoader.hpp"
#include "content/rewards/RewardLoader.hpp"
#include "content/world/WorldGenerator.hpp"
#include "content/world/WorldLoader.hpp"
#include "services/detail/RemoteConfigFile.hpp"
#include "tests/content/ShippedContent.hpp"
#if SKYHOP_FUZZ_WINDOW_FILES
#include "platform/window/ControlBindings.hpp"
#include "platform/window/WindowSettings.hpp"
#endif

namespace sky {
namespace {

using Json = nlohmann::json;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string and no error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An unset or empty variable gives the fallback. strtoull stops at the first character that is not
// a digit, so "12x" gives 12 and "abc" gives 0.
std::size_t EnvNumber(const char* name, std::size_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? static_cast<std::size_t>(std::strtoull(v, nullptr, 10)) : fallback;
}

// One kind of file: a sound example to mutate and how the game reads it
// (the message, "" when the file was taken).
struct Kind {
    // Passed to the reader as the file's name, expected at the start of every fault, and used as
    // the key of the counts.
    std::string file;
    // Has to be valid JSON, since most mutations parse it before changing it.
    std::string seed;
    std::function<std::string(const std::string& text)> read;
};

// The lambdas outlive this function, so they hold the names and mission numbers by value.
std::vector<Kind> Kinds() {
    const DataDir data = DataDir::SourceTree();
    std::vector<Kind> kinds;
    // The generated world is thrown away; only a crash or an exception in the generator matters
    // here.
    kinds.push_back({"data/world.json", ReadFile(data.File("world.json")), [](const std::string& text) {
                         auto r = WorldLoader::Parse(text, "data/world.json");
                         // What the loader takes, the generator must be able to build.
                         if (r) WorldGenerator::Generate(*r.world);
                         return r.error;
                     }});
    kinds.push_back({"data/planes.json", ReadFile(data.File("planes.json")),
                     [](const std::string& text) { return PlaneLoader::Parse(text, "data/planes.json").error; }});
    for (int mode = 1; mode <= 3; ++mode) {
        const std::string name = "data/levels/" + LevelLoader::FileName(mode);
        kinds.push_back({name, ReadFile(data.File("levels/" + LevelLoader::FileName(mode))),
                         [name](const std::string& text) {
                             // Levels and missions are read against the layout of the shipped
                             // world, never a mutated one, so a fault here comes from the mutated
                             // file alone.
                             return LevelLoader::Parse(text, name, ShippedContent()->layout.get()).error;
                         }});
    }
    // A rescue and a landing with rings: between them every mission field.
    for (int mission : {7, 12, 13}) {
        const std::string name = "data/" + MissionLoader::FileName(mission);
        // The parsed mission is dropped and the error text alone decides the outcome.
        kinds.push_back({name, ReadFile(data.File(MissionLoader::FileName(mission))), [name, mission](const std::string& text) {
                             std::string error;
                             MissionLoader::Parse(text, name, mission, ShippedContent()->layout.get(), error);
                             return error;
                         }});
    }
    kinds.push_back({"data/rewards.json", ReadFile(data.File("rewards.json")),
                     [](const std::string& text) { return RewardLoader::Parse(text, "data/rewards.json").error; }});
    kinds.push_back({"data/daily-rewards.json", ReadFile(data.File("daily-rewards.json")), [](const std::string& text) {
                         return DailyRewardLoader::Parse(text, "data/daily-rewards.json").error;
                     }});
    kinds.push_back({"data/ads.json", ReadFile(data.File("ads.json")),
                     [](const std::string& text) { return AdSettingsLoader::Parse(text, "data/ads.json").error; }});
    kinds.push_back({"remote-config.json", R"({"interstitialDisplay": "false", "bannerDisplay": "true", "openAppDisplay": "1"})",
                     [](const std::string& text) {
                         std::map<std::string, std::string> values;
                         std::string fault;
                         bool ok = detail::RemoteConfigFile::Parse(text, values, fault, "remote-config.json");
                         // The test loop judges a file by its error text, so a refusal without a
                         // message would be counted as taken. This check rules that out.
                         EXPECT_EQ(ok, fault.empty());
                         if (!ok) {
                             EXPECT_TRUE(values.empty()) << "nothing of a broken file counts";
                         }
                         return fault;
                     }});
#if SKYHOP_FUZZ_WINDOW_FILES
    // The seed is the program's own output, so the check that every seed passes also proves that
    // written bindings can be read back.
    kinds.push_back({"controls.json", ControlBindings::Defaults().ToJson(), [](const std::string& text) {
                         std::string error;
                         // Parse returns bindings even when it reports a fault. Comparing their
                         // JSON shows that no binding from the broken file was kept.
                         ControlBindings b = ControlBindings::Parse(text, &error, "controls.json");
                         if (!error.empty()) {
                             EXPECT_EQ(b.ToJson(), ControlBindings::Defaults().ToJson()) << "defaults";
                         }
                         return error;
                     }});
    // The seed has fullscreen on and the check after a fault wants it off, so a value kept from a
    // broken file would show.
    kinds.push_back({"window.json", WindowSettings{true}.ToJson(), [](const std::string& text) {
                         std::string error;
                         WindowSettings s = WindowSettings::Parse(text, &error, "window.json");
                         if (!error.empty()) {
                             EXPECT_FALSE(s.fullscreen) << "defaults";
                         }
                         return error;
                     }});
#endif
    return kinds;
}

// Makes broken variants of a sound text. All choices come from one generator, so a run is repeated
// by the same seed over the same list of kinds; an added or reordered draw changes every mutation
// after it. The standard leaves the distributions' algorithms open, so another standard library
// may give another sequence.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : rng_(seed) {}

    // A number from 0 to n - 1. For n = 0 it gives 0, because n - 1 would wrap around to the
    // largest size_t; a caller that indexes with the result must still rule out an empty
    // container.
    std::size_t Below(std::size_t n) { return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_) : 0; }

    // One mutation of `seed`; `what` says which, for the failure message.
    std::string Mutate(const std::string& seed, std::string& what) {
        switch (Below(11)) {
            case 0: what = "byte flips"; return FlipBytes(seed);
            // Below is less than the size, so at least one byte goes. Losing only trailing white
            // space leaves a file that still reads well.
            case 1: what = "truncation"; return seed.substr(0, Below(seed.size()));
            case 2: what = "type swap"; return Replace(seed, TypeSwap());
            case 3: what = "huge number"; return Replace(seed, HugeNumber());
            case 4: what = "deep nesting"; return Replace(seed, Nesting());
            case 5: what = "long array"; return Replace(seed, LongArray(seed));
            case 6: what = "bad UTF-8"; return BadUtf8(seed);
            case 7: what = "NUL in a key"; return NulKey(seed);
            case 8: what = "number nudge"; return Nudge(seed);
            case 9: what = "field dropped"; return Drop(seed);
            // The number goes in first, because Replace parses its input and flipped bytes may no
            // longer be JSON.
            default: what = "mixed"; return FlipBytes(Replace(seed, HugeNumber()));
        }
    }

private:
    // Stands in for the chosen value until the raw text takes its place. The control characters
    // keep it from matching ordinary text in a file.
    static constexpr const char* kMark = "\x01mark\x01";

    std::string FlipBytes(std::string s) {
        // One to eight flips of a single bit each. Two flips may hit the same bit and cancel out.
        for (std::size_t n = 1 + Below(8); n > 0 && !s.empty(); --n) s[Below(s.size())] ^= static_cast<char>(1 << Below(8));
        return s;
    }

    // Every value of a document, for picking one.
    static void Collect(Json& j, std::vector<Json*>& out) {
        // The value itself comes first, then its children in depth, so the list is never empty.
        // The pointers lead into the document: changing one value can leave those to its children
        // dangling, so callers make one change per list.
        out.push_back(&j);
        if (j.is_structured())
            for (auto& child : j) Collect(child, out);
    }

    // `seed` with one of its values replaced by the raw text `raw`.
    std::string Replace(const std::string& seed, const std::string& raw) {
        // The raw text may be something a Json value can't hold, such as 1e400, so the swap
        // happens in the text. {"mass": 20000} first gets the mark as its value, is dumped, and
        // then the quoted mark is replaced, giving {"mass": 1e400}. If the root is picked, the raw
        // text becomes the whole file.
        Json doc = Json::parse(seed);
        std::vector<Json*> nodes;
        Collect(doc, nodes);
        *nodes[Below(nodes.size())] = kMark;
        std::string text = doc.dump(1);
        // dump writes the control characters as escapes, so the text has to be searched for the
        // dumped form of the mark and not for kMark itself.
        const std::string quoted = Json(kMark).dump();
        return text.replace(text.find(quoted), quoted.size(), raw);
    }

    std::string TypeSwap() {
        // Each entry is valid JSON, so a swap tests the checks behind the parser. It may land on a
        // field of the same type and be accepted.
        static const char* kinds[] = {"\"text\"", "3", "-1", "0.5", "true", "null", "[]", "{}", "[1, 2, 3]", "{\"a\": 1}", "\"\""};
        return kinds[Below(std::size(kinds))];
    }

    std::string HugeNumber() {
        // Values at the edges of number types: 1e400 is past a double, 3.5e38 fits a double but
        // not a float (largest about 3.4e38), 18446744073709551616 is 2 to the 64th, and
        // 2147483648 is one more than a signed 32-bit integer holds.
        static const char* numbers[] = {"1e400",  "-1e400", "-3.5e38", "3.5e38", "1e308",  "1e-400",
                                        "-0",     "18446744073709551616", "-9223372036854775809",
                                        "123456789012345678901234567890", "4e9", "2147483648", "-2147483649"};
        return numbers[Below(std::size(numbers))];
    }

    std::string Nesting() {
        // 63, 64 and 65 step across 64 one level at a time, while 100000 strains a reader that
        // recurses once per level.
        static const std::size_t depths[] = {63, 64, 65, 1000, 100000};
        const std::size_t depth = depths[Below(std::size(depths))];
        // The brackets balance, so depth is the only unusual thing about the value.
        return std::string(depth, '[') + std::string(depth, ']');
    }

    std::string LongArray(const std::string& seed) {
        // The first three are one more than 50, 64 and 1000.
        static const std::size_t lengths[] = {51, 65, 1001, 5000};
        // Now and then the full 200,000.
        const std::size_t n = Below(16) == 0 ? 200000 : lengths[Below(std::size(lengths))];
        // Copies of one of the file's own values, so each element may well pass.
        Json doc = Json::parse(seed);
        std::vector<Json*> nodes;
        Collect(doc, nodes);
        std::string item = nodes[Below(nodes.size())]->dump();
        // Caps the size of the text: 200,000 items of at most 40 bytes with their commas come to
        // about 8.2 MB.
        if (item.size() > 40) item = "[0, 300, 0]";
        std::string out = "[";
        for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
        return out + "]";
    }

    std::string BadUtf8(std::string s) {
        static const char* bytes[] = {"\xff", "\xc3\x28", "\xe2\x82", "\xf0\x28\x8c\x28", "\xed\xa0\x80", "\xc0\xaf", "\x80"};
        // Inside a string most of the time: after an opening quote.
        std::size_t at = Below(s.size());
        // Three times in four the bytes go right after the next quote. With {"a": 3} and at = 0,
        // the quote is at 1 and the bytes land at 2, before the a. The search takes a closing
        // quote as well, and where no quote follows the random position stays.
        if (Below(4)) {
            auto quote = s.find('"', at);
            if (quote != std::string::npos) at = quote + 1;
        }
        return s.insert(at, bytes[Below(std::size(bytes))]);
    }

    // One number of the file set to another plausible one: the file stays
    // JSON, so the checks behind the parser (and the world generator) get it.
    std::string Nudge(const std::string& seed) {
        Json doc = Json::parse(seed);
        std::vector<Json*> nodes, numbers;
        Collect(doc, nodes);
        for (Json* n : nodes)
            if (n->is_number()) numbers.push_back(n);
        // A file without numbers, such as the remote-config example with its string values, comes
        // back unchanged and counts as taken.
        if (numbers.empty()) return seed;
        Json& n = *numbers[Below(numbers.size())];
        // Read as a double, so the first two changes write a floating-point value even over a
        // whole number: 3 negated becomes -3.0.
        const double was = n.get<double>();
        switch (Below(4)) {
            case 0: n = -was; break;
            case 1: n = was * std::uniform_real_distribution<double>(0, 3)(rng_); break;
            // From -1000 to 999. The cast comes before the subtraction, which in an unsigned type
            // would wrap around.
            case 2: n = static_cast<long long>(Below(2000)) - 1000; break;
            default: n = 0; break;
        }
        return doc.dump(1);
    }

    std::string Drop(const std::string& seed) {
        Json doc = Json::parse(seed);
        std::vector<Json*> nodes, objects;
        Collect(doc, nodes);
        for (Json* n : nodes)
            if (n->is_object() && !n->empty()) objects.push_back(n);
        // Only objects with a field were collected, so below this line the iterator always lands
        // on a real field.
        if (objects.empty()) return seed;
        Json& o = *objects[Below(objects.size())];
        auto it = o.begin();
        std::advance(it, static_cast<long>(Below(o.size())));
        o.erase(it);
        return doc.dump(1);
    }

    std::string NulKey(const std::string& seed) {
        Json doc = Json::parse(seed);
        std::vector<Json*> objects;
        std::vector<Json*> nodes;
        Collect(doc, nodes);
        for (Json* n : nodes)
            if (n->is_object() && !n->empty()) objects.push_back(n);
        // One time in five, or when there is no object with a field, the NUL goes into the text
        // itself. Otherwise it goes into a key, and the file stays valid JSON.
        if (objects.empty() || Below(5) == 0) {
            std::string s = seed;  // a raw NUL byte, which JSON does not allow
            return s.insert(Below(s.size()), std::string(1, '\0'));
        }
        Json& o = *objects[Below(objects.size())];
        auto it = o.begin();
        std::advance(it, static_cast<long>(Below(o.size())));
        // Key and value are copied first, because erasing the field invalidates the iterator.
        std::string key = it.key();
        Json value = *it;
        o.erase(key);
        // The + 1 allows the end of the key too: "seed" has five places. dump writes the NUL as an
        // escape, so the reader meets a key that code working on C strings would cut short, and
        // "seed" with a NUL at its end would pass for "seed".
        key.insert(Below(key.size() + 1), std::string(1, '\0'));
        o[key] = value;
        return doc.dump(1);
    }

    // Moves on with each draw, so a single case can be repeated only by running the ones before
    // it.
    std::mt19937_64 rng_;
};

// Whether a fault is one a player can be shown: it starts with the file,
// names the field (or, for text that is not JSON, the line), is short and
// holds nothing unprintable.
::testing::AssertionResult WordedLine(const std::string& file, const std::string& error) {
    if (error.rfind(file + ": ", 0) != 0) return ::testing::AssertionFailure() << "does not start with the file";
    // Skips the file name and the ": " after it. From "data/planes.json: planes[0].mass: missing"
    // this leaves "planes[0].mass: missing", whose own ": " shows that a field is named.
    const std::string rest = error.substr(file.size() + 2);
    if (rest.find(": ") == std::string::npos && rest.find("line ") == std::string::npos)
        return ::testing::AssertionFailure() << "names no field";
    if (error.size() > 600) return ::testing::AssertionFailure() << "too long: " << error.size() << " bytes";
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would fall
    // below 0x20, so accented letters would be refused.
    for (char c : error)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return ::testing::AssertionFailure() << "holds an unprintable byte";
    return ::testing::AssertionSuccess();
}

// A message holds one fault a line (a file may have several).
::testing::AssertionResult Worded(const std::string& file, const std::string& error) {
    std::size_t lines = 0;
    // With <=, an empty message or one ending in a line break yields an empty line, which
    // WordedLine refuses. After the last line, at is size + 1 and the loop ends.
    for (std::size_t at = 0; at <= error.size(); ++lines) {
        std::size_t end = error.find('\n', at);
        if (end == std::string::npos) end = error.size();
        if (auto line = WordedLine(file, error.substr(at, end - at)); !line) return line << " (fault " << lines + 1 << ")";
        at = end + 1;
    }
    if (lines > 40) return ::testing::AssertionFailure() << lines << " faults; a file lists a few at most";
    return ::testing::AssertionSuccess();
}

TEST(ReaderFuzz, MutatedFiles_AreTakenOrRejectedByName_NeverACrash) {
    const std::size_t cases = EnvNumber("SKYHOP_FUZZ_CASES", 3000);
    const std::uint64_t seed = EnvNumber("SKYHOP_FUZZ_SEED", 20261225);
    const std::vector<Kind> kinds = Kinds();
    // Runs before any mutation: if an example failed by itself, its rejections would say nothing
    // about the mutations. An example file that could not be read is stopped here too.
    for (const Kind& k : kinds) ASSERT_EQ(k.read(k.seed), "") << k.file << ": the example itself must pass";

    Mutator mutator(seed);
    std::map<std::string, int> rejected, taken;
    for (std::size_t i = 0; i < cases; ++i) {
        // Takes the kinds in turn, so they get equal shares give or take one case. With 12 kinds,
        // 3000 cases make 250 for each.
        const Kind& k = kinds[i % kinds.size()];
        std::string what;
        const std::string text = mutator.Mutate(k.seed, what);
        std::string error;
        // Covers the reader only, not the mutation above. A case that throws is reported and
        // counted neither as taken nor as rejected.
        try {
            error = k.read(text);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "case " << i << " (" << k.file << ", " << what << "): an exception got out: " << e.what();
            continue;
        }
        if (error.empty()) {
            ++taken[k.file];
        } else {
            ++rejected[k.file];
            // The message is cleaned for the log, since it may hold the very bytes the check
            // objects to.
            EXPECT_TRUE(Worded(k.file, error)) << "case " << i << " (" << k.file << ", " << what
                                               << "): " << FieldReader::Printable(error, 300);
        }
    }
    // Also fails when there are fewer cases than kinds, because a kind that was not tried has a
    // count of 0.
    for (const Kind& k : kinds)
        EXPECT_GT(rejected[k.file], 0) << k.file << ": the mutations should break it now and then";
    std::string summary;
    for (const Kind& k : kinds)
        summary += k.file + " " + std::to_string(rejected[k.file]) + " rejected, " + std::to_string(taken[k.file]) + " taken; ";
    // Printed on success as well, so the seed for a repeat run is in every log.
    std::cout << cases << " cases (seed " << seed << "): " << summary << "\n";
}

}  // namespace
}  // namespace sky
