#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// Reads one JSON object of a game file and words every fault with the file,
// the field's full path and what was expected. Every game file goes through
// it: the data files, the player's controls and window choice, the remote
// configuration. Nothing a file holds gets past it unchecked: the text is
// refused before parsing when it is too large or nested too deep, numbers
// must fit the range their use allows (and a float), lists a sane length.
// Faults throw DataError; the loaders catch it at their door.
class FieldReader {
public:
    // Deeper nesting than any of our files needs is refused before parsing,
    // so nothing that walks a value (printing one, freeing one) can run out of stack.
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    // No number in a game file means anything beyond this; it also keeps
    // every number exact enough as a float.
    static constexpr double kLargest = 1e7;
    // A list longer than this is a broken file, not a big level.
    static constexpr std::size_t kMaxList = 1000;
    // The longest value a fault message quotes.
    static constexpr std::size_t kExcerpt = 40;

    // `path` is where this object sits in the file ("" for the root,
    // "islands[2]" for an element).
    FieldReader(const nlohmann::json& object, std::string file, std::string path);

    const std::string& file() const { return file_; }
    // The full name of a field of this object, e.g. "islands[2].radius"
    // (control bytes in a key come out escaped).
    std::string PathOf(std::string_view key) const;
    bool Has(std::string_view key) const;
    // The raw value of a field, or null.
    const nlohmann::json* Find(std::string_view key) const;
    // The object's own keys, in file order.
    std::vector<std::string> Keys() const;

    // A number within ±kLargest.
    double Number(std::string_view key) const;
    std::optional<double> OptionalNumber(std::string_view key) const;
    // Above 0, up to kLargest.
    double Positive(std::string_view key) const;
    std::optional<double> OptionalPositive(std::string_view key) const;
    // A number within lo..hi (both included).
    double Within(std::string_view key, double lo, double hi) const;
    std::optional<double> OptionalWithin(std::string_view key, double lo, double hi) const;
    int Count(std::string_view key, int lo, int hi) const;
    std::optional<int> OptionalCount(std::string_view key, int lo, int hi) const;
    // A non-empty text of at most `maxBytes`.
    std::string String(std::string_view key, std::size_t maxBytes = 2000) const;
    std::optional<std::string> OptionalString(std::string_view key, std::size_t maxBytes = 2000) const;
    // Any text, empty too (setting values).
    std::string Text(std::string_view key, std::size_t maxBytes = 2000) const;
    // One of the listed words.
    std::string Choice(std::string_view key, const std::vector<std::string>& choices) const;
    std::optional<std::string> OptionalChoice(std::string_view key, const std::vector<std::string>& choices) const;
    // The index of the chosen word, or `fallback` when the field is left out.
    int ChoiceIndex(std::string_view key, const std::vector<std::string>& choices, int fallback) const;
    bool Bool(std::string_view key) const;
    std::optional<bool> OptionalBool(std::string_view key) const;
    // "#rrggbb" or "#rrggbbaa".
    Color Colour(std::string_view key) const;
    std::optional<Color> OptionalColour(std::string_view key) const;
    // [x, y, z], each within ±kLargest.
    Vector3 Vector(std::string_view key) const;
    // A list of [x, y, z]; empty when left out.
    std::vector<Vector3> Vectors(std::string_view key, std::size_t maxCount = kMaxList) const;
    // A nested object.
    FieldReader Object(std::string_view key) const;
    std::optional<FieldReader> OptionalObject(std::string_view key) const;
    // An array of objects, each as its own reader; minCount..maxCount of them.
    std::vector<FieldReader> Objects(std::string_view key, std::size_t minCount = 0,
                                     std::size_t maxCount = kMaxList) const;
    // An array of [x, z] pairs of numbers; minCount..maxCount of them.
    std::vector<std::pair<double, double>> Points(std::string_view key, std::size_t minCount,
                                                  std::size_t maxCount = kMaxList) const;
    // An array of texts (each non-empty); empty when left out.
    std::vector<std::string> Texts(std::string_view key, std::size_t maxCount = kMaxList) const;
    // Refuses fields that are not listed (a typo would otherwise be ignored).
    void OnlyKnown(const std::vector<std::string>& keys) const;

    // Runs `read` for entries 0..count-1 of a list, each on its own: a broken
    // entry does not hide the faults of the others. Throws them all, one a line.
    void Each(std::size_t count, const std::function<void(std::size_t)>& read) const;

    // A fault at one of this object's fields.
    [[noreturn]] void Fail(std::string_view key, const std::string& reason) const;
    // A fault at a field of a file that has no reader for it (yet).
    [[noreturn]] static void Reject(const std::string& file, std::string_view field, const std::string& reason);

    // The value as a fault message shows it: short, with control bytes and
    // broken UTF-8 escaped.
    static std::string Show(const nlohmann::json& value);
    // Text as a message may carry it: at most `maxBytes`, nothing unprintable.
    static std::string Printable(std::string_view text, std::size_t maxBytes = kExcerpt);
    // Parses a whole file's text, naming the file and the place of a syntax
    // fault; refuses oversized and overly nested text before parsing.
    static nlohmann::json Parse(std::string_view text, const std::string& file);
    // Runs `read` and catches every fault it meets: the message ("" when all
    // went well). A fault the checks missed is still caught and named by file.
    static std::string Attempt(const std::string& file, const std::function<void()>& read);
    // Parses a whole file and hands its root object to `read`, catching every
    // fault: the message, or "" when all went well.
    static std::string ReadRoot(std::string_view text, const std::string& file,
                                const std::function<void(const FieldReader& root)>& read);
    // The whole file as text; false with `error` naming the file when it
    // cannot be read or is too large to be one of ours.
    static bool ReadFile(const std::filesystem::path& path, const std::string& shownAs, std::string& text,
                         std::string& error);

private:
    const nlohmann::json& Get(std::string_view key) const;
    double NumberIn(std::string_view key, double lo, double hi, const char* expected) const;

    const nlohmann::json* object_;
    std::string file_;
    std::string path_;
};

}  // namespace sky
