/*
 * Turns the text of a JSON file into checked C++ values, or into a message saying which field is
 * wrong and why. ReadRoot runs Parse and hands a reader for the root object to the caller's
 * function; getters look a field up through Get, check its type before its range, and throw
 * through Fail. Attempt turns whatever was thrown into a string, and Each uses it to gather the
 * faults of several entries into one throw. Readers only point into the parsed tree, which
 * ReadRoot keeps alive just for the duration of the callback.
 */
#include "content/FieldReader.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "content/DataError.hpp"

namespace sky {

using Json = nlohmann::json;

namespace {

// The length of the well-formed UTF-8 sequence at `i`, or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // Bytes are compared as unsigned, since a plain char may be negative from 0x80 up and would
    // upset the shifts and comparisons below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 0xE,
    // so three. A continuation byte such as 0x80 matches none and gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if (n == 2 && c < 0xC2) return 0;
    // After 0xE0 a second byte below 0xA0 would encode a value under U+0800, which fits in two
    // bytes; after 0xED one from 0xA0 up would be a surrogate.
    if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return 0;
    // After 0xF0 a second byte below 0x90 would encode a value under U+10000; after 0xF4 one from
    // 0x90 up would pass U+10FFFF.
    if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
    return n;
}

// Refuses text nested deeper than the reader allows, before the parser
// builds a value that deep. Brackets inside strings do not count.
void CheckNesting(std::string_view text, const std::string& file) {
    // One pass over the raw bytes with no recursion, so the check itself cannot run out of stack
    // however deep the text goes. It only counts brackets; whether they match is left to the
    // parser.
    int depth = 0, line = 1;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            // The byte after a backslash is skipped, so the quote in "a\"[" does not end the
            // string and the bracket is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > FieldReader::kMaxDepth)
                throw DataError(fmt::format("{}: line {}: nested deeper than {} levels; no game file needs that",
                                            file, line, FieldReader::kMaxDepth));
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket does not take the depth below zero, which would let later
            // text nest deeper than the limit.
            --depth;
        }
    }
}

// Walks a file that failed to parse, only to say which field the parser
// was reading when it met the fault. Kept apart from the parse itself: the
// library's parse-with-callback is quadratic in long lists of objects.
class PathTrail : public nlohmann::json_sax<Json> {
public:
    // Each scalar event counts as one finished value, which moves the index on if the value sits
    // in an array.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        frames_.push_back({false, 0, {}});
        return true;
    }
    bool key(string_t& k) override {
        // The key stays until the next one is read, so a fault just after a value is still placed
        // at that field.
        if (!frames_.empty()) frames_.back().key = k;
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        frames_.push_back({true, 0, {}});
        return true;
    }
    bool end_array() override { return End(); }
    // Returning false stops the walk at the fault, leaving frames_ as they stood there for Path to
    // read.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    // Where the parser stopped in `text`: "islands[2].x", or "" at the top.
    static std::string Find(std::string_view text) {
        PathTrail trail;
        Json::sax_parse(text.begin(), text.end(), &trail);
        return trail.Path();
    }

private:
    // One open object or array. An array uses index, the element now being read; an object uses
    // key, the last key met.
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
    };
    bool Value() {
        // The index goes up after an element ends, not when it starts, so during the third element
        // it reads 2.
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool End() {
        // The closed container is itself a value of its parent, so after the pop the parent's
        // index must move on too.
        if (!frames_.empty()) frames_.pop_back();
        return Value();
    }
    std::string Path() const {
        std::string out;
        // Frames run from the outermost in. An object with key "islands", an array at index 2 and
        // an object with key "x" give islands[2].x. An object whose first key has not been read
        // adds nothing.
        for (const Frame& f : frames_) {
            if (f.array) out += fmt::format("[{}]", f.index);
            else if (!f.key.empty()) out += (out.empty() ? "" : ".") + FieldReader::Printable(f.key, 60);
        }
        return out;
    }
    std::vector<Frame> frames_;
};

// Writes a short picture of `v` into `out`, stopping once `budget` bytes are
// written, so a huge list costs no more than a small one.
void ShowInto(const Json& v, std::string& out, std::size_t budget) {
    // The budget covers the whole of `out`, not this value alone, so nested calls share it. Output
    // may run somewhat past it; that excess is how Show knows to shorten the text.
    if (out.size() > budget) return;
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
            if (!first) out += ',';
            first = false;
            // Building a Json from the key gets it quoted and escaped like any other string.
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ':';
            ShowInto(it.value(), out, budget);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
            if (!first) out += ',';
            first = false;
            ShowInto(*it, out, budget);
        }
        out += ']';
    } else if (v.is_string()) {
        // Taking budget + 1 bytes pushes a long text over the budget, so Show marks it as cut. The
        // cut may split a UTF-8 character, and the replace handler keeps dump from throwing on the
        // broken end.
        const auto& s = v.get_ref<const std::string&>();
        // Only the start of a long text is shown.
        out += Json(s.substr(0, budget + 1)).dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
        out += v.dump();
    }
}

// Returns -1 for anything but a hex digit; Colour relies on that to refuse bad characters.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// How a range reads in a message: 10000000 rather than 1e+07.
std::string Num(double v) {
    // Whole values print without exponent or decimals, while 0.5 goes to the general format and
    // stays 0.5.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return fmt::format("{:.0f}", v);
    return fmt::format("{}", v);
}

}  // namespace

// Keeps a pointer to `object`, not a copy, so the parsed value must outlive this reader and those
// made from it. The fault is thrown directly because it concerns the object itself, whereas Fail
// would name a field inside it.
FieldReader::FieldReader(const Json& object, std::string file, std::string path)
    : object_(&object), file_(std::move(file)), path_(std::move(path)) {
    if (!object.is_object()) {
        std::string where = fmt::format("{}: {}", file_, path_.empty() ? "(top level)" : path_);
        throw DataError(fmt::format("{}: expected an object, got {}", where, Show(object)));
    }
}

std::string FieldReader::Printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // The limit is measured on the output, where an escape such as \x1b takes four bytes, and
        // it is tested between characters so none is split.
        if (out.size() >= maxBytes) {
            out += "...";
            break;
        }
        const std::size_t n = Utf8Length(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        if (n == 1 && c >= 0x20 && c != 0x7F) {
            out += text[i];
        } else if (n > 1) {
            out.append(text.substr(i, n));
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += fmt::format("\\x{:02x}", c);
        }
        // A malformed byte is escaped alone and the scan resumes at the next one, so one bad byte
        // does not swallow the good text after it.
        i += n ? n : 1;
    }
    return out;
}

// For a reader at islands[2], "radius" becomes islands[2].radius; at the root the key stands
// alone.
std::string FieldReader::PathOf(std::string_view key) const {
    const std::string k = Printable(key, 80);
    return path_.empty() ? k : fmt::format("{}.{}", path_, k);
}

void FieldReader::Fail(std::string_view key, const std::string& reason) const {
    throw DataError(fmt::format("{}: {}: {}", file_, PathOf(key), reason));
}

// Each entry runs under its own Attempt, so a throw ends only that entry. Calls can be nested: the
// inner one's joined message arrives here as one fault and keeps its line breaks.
void FieldReader::Each(std::size_t count, const std::function<void(std::size_t)>& read) const {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < count; ++i) {
        std::string fault = Attempt(file_, [&] { read(i); });
        if (!fault.empty()) faults.push_back(std::move(fault));
    }
    if (!faults.empty()) throw DataError(fmt::format("{}", fmt::join(faults, "\n")));
}

void FieldReader::Reject(const std::string& file, std::string_view field, const std::string& reason) {
    throw DataError(fmt::format("{}: {}: {}", file, Printable(field, 80), reason));
}

std::string FieldReader::Show(const Json& value) {
    std::string s;
    ShowInto(value, s, kExcerpt);
    if (s.size() > kExcerpt) {
        // Leaves room for the dots: with a limit of 40 the cut starts at byte 37, then steps back
        // over continuation bytes to the start of a character. The result is at most 40 bytes
        // before escaping.
        std::size_t cut = kExcerpt - 3;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s = s.substr(0, cut) + "...";
    }
    // The limit is three higher so that shortened text with nothing to escape does not get a
    // second set of dots.
    return Printable(s, kExcerpt + 3);
}

Json FieldReader::Parse(std::string_view text, const std::string& file) {
    if (text.size() > kMaxFileBytes)
        throw DataError(fmt::format("{}: {} bytes; no game file is larger than {}", file, text.size(), kMaxFileBytes));
    // Must come before both the parse and PathTrail::Find, so that each works on text of bounded
    // depth.
    CheckNesting(text, file);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library's message carries the position; keep only its own words.
        std::string what = e.what();
        // Drops the library's bracketed exception id in front of the message.
        if (auto at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
        // The text is walked a second time only once parsing has failed, so good files do not pay
        // for tracking the path.
        const std::string path = PathTrail::Find(text);
        throw DataError(fmt::format("{}: not valid JSON: {}{}", file, Printable(what, 160),
                                    path.empty() ? std::string() : " (reading " + path + ")"));
    } catch (const Json::out_of_range& e) {
        // A number past a double's range; the library quotes it.
        std::string what = e.what();
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        const std::string path = PathTrail::Find(text);
        throw DataError(fmt::format("{}: {}: a number beyond any the game can use ({})", file,
                                    path.empty() ? "(top level)" : path, Printable(what, 80)));
    } catch (const Json::exception& e) {
        throw DataError(fmt::format("{}: not valid JSON: {}", file, Printable(e.what(), 160)));
    }
}

// An empty string means success. A DataError passes through unchanged because its message already
// names the file; other exceptions get the file name put in front. The handlers run from specific
// to general, since DataError is a std::exception too and would otherwise be worded as an
// unexpected failure.
std::string FieldReader::Attempt(const std::string& file, const std::function<void()>& read) {
    try {
        read();
        return {};
    } catch (const DataError& e) {
        return e.what();
    } catch (const Json::exception& e) {
        // Every field is checked before it is read, so this would be a slip of ours.
        return fmt::format("{}: could not be read: {}", file, Printable(e.what(), 160));
    } catch (const std::exception& e) {
        return fmt::format("{}: could not be read: {}", file, Printable(e.what(), 160));
    }
}

std::string FieldReader::ReadRoot(std::string_view text, const std::string& file,
                                  const std::function<void(const FieldReader& root)>& read) {
    return Attempt(file, [&] {
        // The tree lives in this lambda, so `read` must copy out what it needs; a reader kept
        // after it returns would point at freed memory.
        const Json root = Parse(text, file);
        read(FieldReader(root, file, ""));
    });
}

bool FieldReader::ReadFile(const std::filesystem::path& path, const std::string& shownAs, std::string& text,
                           std::string& error) {
    std::error_code ec;
    // Checked first because on some systems a folder can be opened as a stream, and the failure
    // would then be less clear. `text` is assigned only on success.
    if (std::filesystem::is_directory(path, ec)) {
        error = fmt::format("{}: is a folder, not a file", shownAs);
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // Refuses a huge file before loading it. If the size cannot be told, opening the file decides,
    // and Parse measures the text again.
    if (!ec && size > kMaxFileBytes) {
        error = fmt::format("{}: {} bytes; no game file is larger than {}", shownAs, size, kMaxFileBytes);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", shownAs);
        return false;
    }
    std::ostringstream s;
    // An empty file sets the fail bit on `s`, not on `in`, so it comes back as empty text with
    // success; Parse then refuses it as invalid JSON.
    s << in.rdbuf();
    if (in.bad()) {
        error = fmt::format("{}: cannot be read", shownAs);
        return false;
    }
    text = s.str();
    return true;
}

// The pointer leads into the parsed tree and is null only when the key is absent. A field written
// as null is present, so Has is true and the optional getters refuse it rather than treat it as
// left out.
const Json* FieldReader::Find(std::string_view key) const {
    auto it = object_->find(std::string(key));
    return it == object_->end() ? nullptr : &*it;
}

std::vector<std::string> FieldReader::Keys() const {
    std::vector<std::string> keys;
    for (auto it = object_->begin(); it != object_->end(); ++it) keys.push_back(it.key());
    return keys;
}

// Fail does not return, so the dereference below is reached only with a value.
const Json& FieldReader::Get(std::string_view key) const {
    const Json* v = Find(key);
    if (!v) Fail(key, "missing");
    return *v;
}

bool FieldReader::Has(std::string_view key) const { return Find(key) != nullptr; }

double FieldReader::NumberIn(std::string_view key, double lo, double hi, const char* expected) const {
    const Json& v = Get(key);
    // Type is tested before range so that text in place of a number is answered with `expected`,
    // and a number that is too large with the limits.
    if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(key, fmt::format("expected {}, got {}", expected, Show(v)));
    const double d = v.get<double>();
    if (d < lo || d > hi) Fail(key, fmt::format("expected a number from {} to {}, got {}", Num(lo), Num(hi), Show(v)));
    return d;
}

double FieldReader::Number(std::string_view key) const { return NumberIn(key, -kLargest, kLargest, "a number"); }

// The pattern of the Optional getters: a missing field gives nullopt, but one that is present must
// pass the same checks as a required one.
std::optional<double> FieldReader::OptionalNumber(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Number(key);
}

double FieldReader::Positive(std::string_view key) const {
    const Json& v = Get(key);
    // Zero is refused along with negative numbers; the upper limit has its own message below.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0)
        Fail(key, "expected a positive number, got " + Show(v));
    if (v.get<double>() > kLargest) Fail(key, fmt::format("expected a positive number up to {}, got {}", Num(kLargest), Show(v)));
    return v.get<double>();
}

std::optional<double> FieldReader::OptionalPositive(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Positive(key);
}

double FieldReader::Within(std::string_view key, double lo, double hi) const {
    const Json& v = Get(key);
    // Wrong type and out of range share one message, since the limits answer both. The type test
    // comes first because get<double>() throws on text.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        Fail(key, fmt::format("expected a number from {} to {}, got {}", Num(lo), Num(hi), Show(v)));
    return v.get<double>();
}

std::optional<double> FieldReader::OptionalWithin(std::string_view key, double lo, double hi) const {
    if (!Has(key)) return std::nullopt;
    return Within(key, lo, hi);
}

int FieldReader::Count(std::string_view key, int lo, int hi) const {
    const Json& v = Get(key);
    // A value written as 3.0 is a floating-point number to the library and is refused. The range
    // is compared as double before the conversion: 18446744073709551615 stays huge and fails,
    // where converting first could turn it into -1.
    if (!v.is_number_integer() || v.get<double>() < lo || v.get<double>() > hi)
        Fail(key, fmt::format("expected a whole number from {} to {}, got {}", lo, hi, Show(v)));
    return static_cast<int>(v.get<long long>());
}

std::optional<int> FieldReader::OptionalCount(std::string_view key, int lo, int hi) const {
    if (!Has(key)) return std::nullopt;
    return Count(key, lo, hi);
}

std::string FieldReader::Text(std::string_view key, std::size_t maxBytes) const {
    const Json& v = Get(key);
    if (!v.is_string()) Fail(key, "expected a text (in double quotes), got " + Show(v));
    const auto& s = v.get_ref<const std::string&>();
    // Counts bytes, not characters: "é" takes two.
    if (s.size() > maxBytes) Fail(key, fmt::format("a text of {} bytes; keep it to {}", s.size(), maxBytes));
    return s;
}

std::string FieldReader::String(std::string_view key, std::size_t maxBytes) const {
    const Json& v = Get(key);
    // Only the empty text is refused here; the length check is left to Text.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(key, "expected a non-empty text, got " + Show(v));
    return Text(key, maxBytes);
}

std::optional<std::string> FieldReader::OptionalString(std::string_view key, std::size_t maxBytes) const {
    if (!Has(key)) return std::nullopt;
    return String(key, maxBytes);
}

std::string FieldReader::Choice(std::string_view key, const std::vector<std::string>& choices) const {
    const Json& v = Get(key);
    if (v.is_string())
        for (const std::string& c : choices)
            if (v.get_ref<const std::string&>() == c) return c;
    // Text that is not listed and values that are not text end here alike. The comparison is
    // exact, so case matters.
    Fail(key, fmt::format("expected one of {}, got {}", fmt::join(choices, ", "), Show(v)));
}

std::optional<std::string> FieldReader::OptionalChoice(std::string_view key,
                                                       const std::vector<std::string>& choices) const {
    if (!Has(key)) return std::nullopt;
    return Choice(key, choices);
}

// The result is a position in `choices`, so reordering that list changes what callers get. Only a
// missing field gives `fallback`; an unknown word throws from Choice.
int FieldReader::ChoiceIndex(std::string_view key, const std::vector<std::string>& choices, int fallback) const {
    if (!Has(key)) return fallback;
    const std::string word = Choice(key, choices);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == word) return static_cast<int>(i);
    return fallback;
}

bool FieldReader::Bool(std::string_view key) const {
    const Json& v = Get(key);
    if (!v.is_boolean()) Fail(key, "expected true or false, got " + Show(v));
    return v.get<bool>();
}

std::optional<bool> FieldReader::OptionalBool(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Bool(key);
}

Color FieldReader::Colour(std::string_view key) const {
    const Json& v = Get(key);
    // Throws through Fail, so the code after each bad() call runs only when that check has passed.
    auto bad = [&] { Fail(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Show(v)); };
    if (!v.is_string()) bad();
    const std::string& s = v.get_ref<const std::string&>();
    // The length is tested before s[0], so an empty text is not indexed. Both lengths are odd,
    // which leaves whole pairs of digits after the # for the loop.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') bad();
    // Alpha stays 1 when only six digits are given. "#ff8000" gives 1, 128/255 (about 0.502), 0
    // and 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) bad();
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Color> FieldReader::OptionalColour(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Colour(key);
}

namespace {

// Finite tells whether an entry is a usable number, Plain whether it is also within the limit.
// Keeping them apart lets callers word a wrong shape and an excessive number differently.
bool Finite(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
bool Plain(const Json& v) { return Finite(v) && std::fabs(v.get<double>()) <= FieldReader::kLargest; }

// Whether `v` is [x, y, z] (or [x, z] with two), and then whether each is in range.
bool Shaped(const Json& v, std::size_t n) {
    // The array and size tests come first, and the loop stops at the first failure, so v[i] is
    // only used on an array that has that element.
    bool ok = v.is_array() && v.size() == n;
    for (std::size_t i = 0; ok && i < n; ++i) ok = Finite(v[i]);
    return ok;
}
bool InRange(const Json& v) {
    for (const Json& x : v)
        if (!Plain(x)) return false;
    return true;
}

}  // namespace

Vector3 FieldReader::Vector(std::string_view key) const {
    const Json& v = Get(key);
    if (!Shaped(v, 3)) Fail(key, "expected [x, y, z], got " + Show(v));
    if (!InRange(v)) Fail(key, fmt::format("expected each of x, y, z within ±{}, got {}", Num(kLargest), Show(v)));
    // Floats hold whole numbers exactly up to 16777216, so those within the limit of 10000000
    // survive the conversion unchanged.
    return {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>()),
            static_cast<float>(v[2].get<double>())};
}

std::vector<Vector3> FieldReader::Vectors(std::string_view key, std::size_t maxCount) const {
    std::vector<Vector3> out;
    if (!Has(key)) return out;
    const Json& list = Get(key);
    if (!list.is_array()) Fail(key, "expected a list of [x, y, z] points, got " + Show(list));
    if (list.size() > maxCount) Fail(key, fmt::format("expected at most {} points, got {}", maxCount, list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& v = list[i];
        // The index goes into the key, so a fault reads like path[3] below this object's own path.
        // The first broken point ends the read.
        if (!Shaped(v, 3)) Fail(fmt::format("{}[{}]", key, i), "expected [x, y, z], got " + Show(v));
        if (!InRange(v))
            Fail(fmt::format("{}[{}]", key, i),
                 fmt::format("expected each of x, y, z within ±{}, got {}", Num(kLargest), Show(v)));
        out.push_back({static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>()),
                       static_cast<float>(v[2].get<double>())});
    }
    return out;
}

FieldReader FieldReader::Object(std::string_view key) const {
    const Json& v = Get(key);
    if (!v.is_object()) Fail(key, "expected an object, got " + Show(v));
    // The child reader points into the same tree and carries the longer path, so its faults are
    // named from the root of the file.
    return FieldReader(v, file_, PathOf(key));
}

std::optional<FieldReader> FieldReader::OptionalObject(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Object(key);
}

std::vector<FieldReader> FieldReader::Objects(std::string_view key, std::size_t minCount, std::size_t maxCount) const {
    const Json& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list, got " + Show(v));
    if (v.size() < minCount) Fail(key, fmt::format("expected at least {} entries, got {}", minCount, v.size()));
    if (v.size() > maxCount) Fail(key, fmt::format("expected at most {} entries, got {}", maxCount, v.size()));
    std::vector<FieldReader> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string path = fmt::format("{}[{}]", PathOf(key), i);
        // `path` is already the full name, and Fail would put this object's path in front a second
        // time.
        if (!v[i].is_object()) throw DataError(fmt::format("{}: {}: expected an object, got {}", file_, path, Show(v[i])));
        out.emplace_back(v[i], file_, path);
    }
    return out;
}

// Unlike Vectors, a missing field is a fault here, raised by Get. The numbers stay doubles and are
// not narrowed to float.
std::vector<std::pair<double, double>> FieldReader::Points(std::string_view key, std::size_t minCount,
                                                           std::size_t maxCount) const {
    const Json& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list of [x, z] points, got " + Show(v));
    if (v.size() < minCount) Fail(key, fmt::format("expected at least {} points, got {}", minCount, v.size()));
    if (v.size() > maxCount) Fail(key, fmt::format("expected at most {} points, got {}", maxCount, v.size()));
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& p = v[i];
        if (!Shaped(p, 2))
            throw DataError(fmt::format("{}: {}[{}]: expected a point [x, z], got {}", file_, PathOf(key), i, Show(p)));
        if (!InRange(p))
            throw DataError(fmt::format("{}: {}[{}]: expected x and z within ±{}, got {}", file_, PathOf(key), i,
                                        Num(kLargest), Show(p)));
        out.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
    return out;
}

std::vector<std::string> FieldReader::Texts(std::string_view key, std::size_t maxCount) const {
    std::vector<std::string> out;
    // A missing list gives the same result as an empty one; a field that is present but is not a
    // list is refused.
    if (!Has(key)) return out;
    const Json& v = Get(key);
    if (!v.is_array()) Fail(key, "expected a list, got " + Show(v));
    if (v.size() > maxCount) Fail(key, fmt::format("expected at most {} entries, got {}", maxCount, v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) Fail(fmt::format("{}[{}]", key, i), "expected a name in quotes, got " + Show(v[i]));
        out.push_back(v[i].get<std::string>());
    }
    return out;
}

void FieldReader::OnlyKnown(const std::vector<std::string>& keys) const {
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        bool known = false;
        for (const std::string& k : keys) known = known || k == it.key();
        // Throws at the first unlisted key, so one call reports one unknown field. A misspelt
        // "raduis" is answered with the full list of known names.
        if (!known) Fail(it.key(), fmt::format("unknown field (known: {})", fmt::join(keys, ", ")));
    }
}

}  // namespace sky
