#pragma once
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// Reads one JSON object of a data file and words every fault with the file,
// the field's full path and what was expected: the loaders validate at the
// door with it. Faults throw DataError; the loaders catch it.
class JsonFields {
public:
    // `path` is where this object sits in the file ("" for the root,
    // "islands[2]" for an element).
    JsonFields(const nlohmann::json& object, std::string file, std::string path);

    const std::string& file() const { return file_; }
    // The full name of a field of this object, e.g. "islands[2].radius".
    std::string PathOf(std::string_view key) const;
    bool Has(std::string_view key) const;

    double Number(std::string_view key) const;
    std::optional<double> OptionalNumber(std::string_view key) const;
    double Positive(std::string_view key) const;
    std::optional<double> OptionalPositive(std::string_view key) const;
    // A number within lo..hi (both included).
    double Within(std::string_view key, double lo, double hi) const;
    int Count(std::string_view key, int lo, int hi) const;
    std::optional<int> OptionalCount(std::string_view key, int lo, int hi) const;
    std::string String(std::string_view key) const;
    std::optional<std::string> OptionalString(std::string_view key) const;
    // One of the listed words.
    std::string Choice(std::string_view key, const std::vector<std::string>& choices) const;
    std::optional<std::string> OptionalChoice(std::string_view key, const std::vector<std::string>& choices) const;
    bool Bool(std::string_view key) const;
    std::optional<bool> OptionalBool(std::string_view key) const;
    // "#rrggbb" or "#rrggbbaa".
    Color Colour(std::string_view key) const;
    std::optional<Color> OptionalColour(std::string_view key) const;
    // [x, y, z].
    Vector3 Vector(std::string_view key) const;
    // A nested object.
    JsonFields Object(std::string_view key) const;
    std::optional<JsonFields> OptionalObject(std::string_view key) const;
    // An array of objects, each as its own reader; at least `minCount`.
    std::vector<JsonFields> Objects(std::string_view key, std::size_t minCount = 0) const;
    // An array of [x, z] pairs of numbers; at least `minCount`.
    std::vector<std::pair<double, double>> Points(std::string_view key, std::size_t minCount) const;
    // Refuses fields that are not listed (a typo would otherwise be ignored).
    void OnlyKnown(const std::vector<std::string>& keys) const;

    // A fault at one of this object's fields.
    [[noreturn]] void Fail(std::string_view key, const std::string& reason) const;

    // The value as the fault message shows it: strings quoted, long values cut.
    static std::string Show(const nlohmann::json& value);
    // Parses a whole file's text, naming the file, line and column on a syntax fault.
    static nlohmann::json Parse(std::string_view text, const std::string& file);

private:
    const nlohmann::json& Get(std::string_view key) const;
    const nlohmann::json* Find(std::string_view key) const;

    const nlohmann::json* object_;
    std::string file_;
    std::string path_;
};

}  // namespace sky
