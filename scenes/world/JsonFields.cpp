/*
 * Reads typed fields out of one JSON object and throws a DataError naming file, field path and
 * reason when a field does not fit. Parse turns text into a document, a JsonFields is laid over
 * its top object, and Object and Objects give further readers for nested ones, each with a longer
 * path. The typed readers go through Get, which insists that the key exists, and the Optional ones
 * ask Has first. Readers only point into the document, so it must outlive them and stay unchanged.
 */
#include "scenes/world/JsonFields.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "scenes/world/DataError.hpp"

namespace sky {

using Json = nlohmann::json;

JsonFields::JsonFields(const Json& object, std::string file, std::string path)
    : object_(&object), file_(std::move(file)), path_(std::move(path)) {
    // An empty path means the top object, so the message then names the file alone.
    if (!object.is_object()) {
        std::string where = path_.empty() ? file_ : fmt::format("{}: {}", file_, path_);
        throw DataError(fmt::format("{}: expected an object, got {}", where, Show(object)));
    }
}

std::string JsonFields::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
}

// This always throws, and the readers rely on it: the code after a failed check uses the value
// without testing it again.
void JsonFields::Fail(std::string_view key, const std::string& reason) const {
    throw DataError(fmt::format("{}: {}: {}", file_, PathOf(key), reason));
}

std::string JsonFields::Show(const Json& value) {
    std::string s = value.dump();
    // Keeps messages short: 40 characters stay whole, while 41 or more are cut to 37 plus three
    // dots, 40 again.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

Json JsonFields::Parse(std::string_view text, const std::string& file) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library's message carries the position; keep only its own words.
        std::string what = e.what();
        // Drops the library's bracketed exception tag in front of these words; if they are not
        // found, the whole message is kept.
        if (auto at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
        throw DataError(fmt::format("{}: not valid JSON: {}", file, what));
    }
}

// Null means the key is absent. A key whose value is JSON null is still found, so Has is true for
// it and the typed readers then reject it.
const Json* JsonFields::Find(std::string_view key) const {
    auto it = object_->find(std::string(key));
    return it == object_->end() ? nullptr : &*it;
}

const Json& JsonFields::Get(std::string_view key) const {
    const Json* v = Find(key);
    if (!v) Fail(key, "missing");
    return *v;
}

bool JsonFields::Has(std::string_view key) const { return Find(key) != nullptr; }

double JsonFields::Number(std::string_view key) const {
    const Json& v = Get(key);
    // The type test must come first: asking the library for a double from a text would throw its
    // own exception, without file and field.
    if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(key, "expected a number, got " + Show(v));
    return v.get<double>();
}

// Only an absent key gives nullopt. A field that is there but wrong still throws, so a mistake is
// not mistaken for a default; the other Optional readers work the same way.
std::optional<double> JsonFields::OptionalNumber(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Number(key);
}

double JsonFields::Positive(std::string_view key) const {
    const Json& v = Get(key);
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0)
        Fail(key, "expected a positive number, got " + Show(v));
    return v.get<double>();
}

std::optional<double> JsonFields::OptionalPositive(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Positive(key);
}

// Both bounds are allowed values.
double JsonFields::Within(std::string_view key, double lo, double hi) const {
    const Json& v = Get(key);
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        Fail(key, fmt::format("expected a number from {} to {}, got {}", lo, hi, Show(v)));
    return v.get<double>();
}

int JsonFields::Count(std::string_view key, int lo, int hi) const {
    const Json& v = Get(key);
    // The library counts a number written as 3.0 as a float, so it is refused here even though it
    // is whole.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
        Fail(key, fmt::format("expected a whole number from {} to {}, got {}", lo, hi, Show(v)));
    return static_cast<int>(v.get<long long>());
}

std::optional<int> JsonFields::OptionalCount(std::string_view key, int lo, int hi) const {
    if (!Has(key)) return std::nullopt;
    return Count(key, lo, hi);
}

std::string JsonFields::String(std::string_view key) const {
    const Json& v = Get(key);
    if (!v.is_string() || v.get<std::string>().empty()) Fail(key, "expected a non-empty text, got " + Show(v));
    return v.get<std::string>();
}

std::optional<std::string> JsonFields::OptionalString(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return String(key);
}

// The match is exact, including case. A value that is not a text skips the loop and ends in the
// same failure as an unlisted one, and since Fail throws, nothing needs to be returned after it.
std::string JsonFields::Choice(std::string_view key, const std::vector<std::string>& choices) const {
    const Json& v = Get(key);
    if (v.is_string())
        for (const std::string& c : choices)
            if (v.get<std::string>() == c) return c;
    Fail(key, fmt::format("expected one of {}, got {}", fmt::join(choices, ", "), Show(v)));
}

std::optional<std::string> JsonFields::OptionalChoice(std::string_view key,
                                                      const std::vector<std::string>& choices) const {
    if (!Has(key)) return std::nullopt;
    return Choice(key, choices);
}

bool JsonFields::Bool(std::string_view key) const {
    const Json& v = Get(key);
    if (!v.is_boolean()) Fail(key, "expected true or false, got " + Show(v));
    return v.get<bool>();
}

std::optional<bool> JsonFields::OptionalBool(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Bool(key);
}

namespace {

// Gives 0 to 15 for a digit in either case and -1 for any other character, which Colour checks
// before using the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color JsonFields::Colour(std::string_view key) const {
    const Json& v = Get(key);
    auto bad = [&] { Fail(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Show(v)); };
    if (!v.is_string()) bad();
    const std::string s = v.get<std::string>();
    // The length is tested before the first character is read, and 7 or 9 leaves whole pairs after
    // the '#', so s[i + 1] below stays inside the text.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') bad();
    // Alpha starts at 1 and stays there for the short form. "#ff8000" gives 255/255, 128/255 and
    // 0/255, so about 1, 0.502, 0 and 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) bad();
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Color> JsonFields::OptionalColour(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Colour(key);
}

Vector3 JsonFields::Vector(std::string_view key) const {
    const Json& v = Get(key);
    bool ok = v.is_array() && v.size() == 3;
    // Once `ok` is false the loop stops, so a value that is not a list of three is never indexed.
    for (std::size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number() && std::isfinite(v[i].get<double>());
    if (!ok) Fail(key, "expected [x, y, z], got " + Show(v));
    return {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>()),
            static_cast<float>(v[2].get<double>())};
}

JsonFields JsonFields::Object(std::string_view key) const {
    const Json& v = Get(key);
    if (!v.is_object()) Fail(key, "expected an object, got " + Show(v));
    // The child keeps the full path: a fault in field "b" of object "a" is reported as "a.b".
    return JsonFields(v, file_, PathOf(key));
}

std::optional<JsonFields> JsonFields::OptionalObject(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Object(key);
}

std::vector<JsonFields> JsonFields::Objects(std::string_view key, std::size_t minCount) const {
    const Json& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list, got " + Show(v));
    if (v.size() < minCount) Fail(key, fmt::format("expected at least {} entries, got {}", minCount, v.size()));
    std::vector<JsonFields> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The index counts from 0, so a fault in field "name" of the third entry of "planes" reads
        // "planes[2].name".
        std::string path = fmt::format("{}[{}]", PathOf(key), i);
        if (!v[i].is_object()) throw DataError(fmt::format("{}: {}: expected an object, got {}", file_, path, Show(v[i])));
        out.emplace_back(v[i], file_, path);
    }
    return out;
}

std::vector<std::pair<double, double>> JsonFields::Points(std::string_view key, std::size_t minCount) const {
    const Json& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list of [x, z] points, got " + Show(v));
    // With `minCount` 0 an empty list is accepted and gives an empty result.
    if (v.size() < minCount) Fail(key, fmt::format("expected at least {} points, got {}", minCount, v.size()));
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& p = v[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw DataError(fmt::format("{}: {}[{}]: expected a point [x, z], got {}", file_, PathOf(key), i, Show(p)));
        out.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
    return out;
}

// Catches misspelt optional fields, which would otherwise just look absent. It checks this
// object's own keys only, so nested objects need their own call, and it stops at the first unknown
// key.
void JsonFields::OnlyKnown(const std::vector<std::string>& keys) const {
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        bool known = false;
        for (const std::string& k : keys) known = known || k == it.key();
        if (!known) Fail(it.key(), fmt::format("unknown field (known: {})", fmt::join(keys, ", ")));
    }
}

}  // namespace sky
