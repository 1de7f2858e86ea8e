/*
 * Turns the JSON text of a controls file into key and pad bindings and back. Load is the way in
 * from disk: it writes the defaults when the file is absent, otherwise it hands the text to Parse,
 * which overlays it on a fresh copy of Defaults through ParseInto. The small parsers below report
 * a bad value through FieldReader::Fail and count on that call not returning. The two name tables
 * serve both directions, so a file written by ToJson uses the same words the parsers accept.
 */
#include "platform/window/ControlBindings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "content/FieldReader.hpp"
#include "engine/core/Log.hpp"

namespace sky {
namespace {

using Json = nlohmann::json;

// Indexed by the enum's value, so the order must follow PadButton. A name missing at the end would
// still compile and leave an empty string in the table.
constexpr std::array<std::string_view, static_cast<int>(PadButton::Count)> kPadButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};

constexpr std::array<std::string_view, static_cast<int>(PadAxis::Count)> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

// The range error in ParseInto spells this limit out as text, so the two have to change together.
constexpr float kMaxDeadZone = 0.9f;

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// The size is deduced because the button and axis tables differ in length.
template <std::size_t N>
std::string JoinNames(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// No binding needs more keys or pad inputs than this.
constexpr std::size_t kMostInputs = 16;

// `field` is only the place to blame in the message; the key itself comes from `name`.
// KeyCode::None doubles as the not-found result, so a file cannot bind it.
KeyCode ParseKey(const FieldReader& f, const std::string& field, const std::string& name) {
    KeyCode key = Input::KeyFromName(name);
    if (key == KeyCode::None)
        f.Fail(field, "unknown key \"" + FieldReader::Printable(name) +
                          "\" (keys are named like Space, LeftShift, UpArrow, A, F11)");
    return key;
}

std::vector<KeyCode> ParseKeys(const FieldReader& f, const std::string& field) {
    std::vector<KeyCode> keys;
    const auto names = f.Texts(field, kMostInputs);
    // The index goes into the field name, so a bad second entry of "keys" is reported as keys[1].
    for (std::size_t i = 0; i < names.size(); ++i) keys.push_back(ParseKey(f, fmt::format("{}[{}]", field, i), names[i]));
    return keys;
}

PadButton ParsePadButton(const FieldReader& f, const std::string& field, const std::string& name) {
    auto button = PadButtonFromName(name);
    if (!button)
        f.Fail(field, "unknown pad button \"" + FieldReader::Printable(name) + "\" (known: " + JoinNames(kPadButtonNames) + ")");
    // Reached only with a value, since Fail does not come back.
    return *button;
}

std::vector<PadButton> ParsePadButtons(const FieldReader& f, const std::string& field) {
    std::vector<PadButton> buttons;
    const auto names = f.Texts(field, kMostInputs);
    for (std::size_t i = 0; i < names.size(); ++i)
        buttons.push_back(ParsePadButton(f, fmt::format("{}[{}]", field, i), names[i]));
    return buttons;
}

// Reads axis names with an optional sign: "-LeftTrigger" sets negate and looks up "LeftTrigger".
// Only one minus is taken off, so "--LeftX" is looked up as "-LeftX" and refused.
std::vector<PadAxisSource> ParsePadAxes(const FieldReader& f, const std::string& field) {
    std::vector<PadAxisSource> axes;
    const auto names = f.Texts(field, kMostInputs);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        PadAxisSource source;
        std::string_view bare = name;
        if (!bare.empty() && bare.front() == '-') {
            source.negate = true;
            bare.remove_prefix(1);
        }
        auto axis = PadAxisFromName(bare);
        if (!axis)
            f.Fail(fmt::format("{}[{}]", field, i), "unknown pad axis \"" + FieldReader::Printable(name) +
                                                        "\" (known: " + JoinNames(kPadAxisNames) + "; a leading - flips one)");
        source.axis = *axis;
        axes.push_back(source);
    }
    return axes;
}

// Returns a reference into `list`, which must not grow or shrink while the caller fills the
// binding in. `known` serves only the error message; what is accepted depends on the entries
// already in `list`, that is, on those Defaults put there.
template <class Binding>
Binding& FindOrFail(std::vector<Binding>& list, const FieldReader& f, const std::string& name,
                    const std::vector<std::string>& known, const char* kind) {
    for (Binding& b : list)
        if (b.name == name) return b;
    f.Fail(name, std::string("unknown ") + kind + " (the game reads " + JoinNames(known) + ")");
}

// Writes straight into `out` as it goes, so a fault halfway leaves it partly changed. Parse
// therefore passes a scratch copy and drops it on any fault.
void ParseInto(const FieldReader& root, ControlBindings& out) {
    root.OnlyKnown({"invertPitch", "deadZone", "buttons", "axes", "padKeys"});
    if (auto invert = root.OptionalBool("invertPitch")) out.invertPitch = *invert;
    if (auto dz = root.OptionalNumber("deadZone")) {
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too.
        if (!(*dz >= 0 && *dz <= kMaxDeadZone)) root.Fail("deadZone", fmt::format("{} is outside 0..0.9", *dz));
        out.deadZone = static_cast<float>(*dz);
    }
    if (auto buttons = root.OptionalObject("buttons")) {
        for (const std::string& name : buttons->Keys()) {
            ButtonBinding& b = FindOrFail(out.buttons, *buttons, name, ControlBindings::ButtonNames(), "button");
            FieldReader value = buttons->Object(name);
            value.OnlyKnown({"keys", "pad"});
            // A list that is present replaces the default one instead of adding to it; an absent
            // list keeps the default. With only "pad" given for "Brake", Space still brakes.
            if (value.Has("keys")) b.keys = ParseKeys(value, "keys");
            if (value.Has("pad")) b.pad = ParsePadButtons(value, "pad");
        }
    }
    if (auto axes = root.OptionalObject("axes")) {
        for (const std::string& name : axes->Keys()) {
            AxisBinding& a = FindOrFail(out.axes, *axes, name, ControlBindings::AxisNames(), "axis");
            FieldReader value = axes->Object(name);
            value.OnlyKnown({"positive", "negative", "pad"});
            if (value.Has("positive")) a.positive = ParseKeys(value, "positive");
            if (value.Has("negative")) a.negative = ParseKeys(value, "negative");
            if (value.Has("pad")) a.pad = ParsePadAxes(value, "pad");
        }
    }
    if (auto padKeys = root.OptionalObject("padKeys")) {
        // Unlike buttons and axes, this section replaces the default table as a whole: a file that
        // maps only Start loses the default mapping of Back.
        out.padKeys.clear();
        const auto names = padKeys->Keys();
        if (names.size() > static_cast<std::size_t>(PadButton::Count))
            root.Fail("padKeys", fmt::format("{} entries for {} pad buttons", names.size(), static_cast<int>(PadButton::Count)));
        for (const std::string& name : names) {
            PadKeyBinding b;
            // The entry's own key is the button name, so it is passed both as the field to blame
            // and as the text to parse.
            b.button = ParsePadButton(*padKeys, name, name);
            // The name came from Keys() of the same object, so the result is dereferenced without
            // a null test.
            const Json& value = *padKeys->Find(name);
            if (!value.is_string()) padKeys->Fail(name, "expected a name in quotes, got " + FieldReader::Show(value));
            b.key = ParseKey(*padKeys, name, value.get<std::string>());
            out.padKeys.push_back(b);
        }
    }
}

Json KeysJson(const std::vector<KeyCode>& keys) {
    Json list = Json::array();
    for (KeyCode k : keys) list.push_back(Input::NameOf(k));
    return list;
}

}  // namespace

// A value outside the table gives "None", which PadButtonFromName does not accept back. The cast
// to an unsigned type turns a negative value into a huge one, so one comparison covers both ends.
std::string_view PadButtonName(PadButton b) {
    auto i = static_cast<std::size_t>(b);
    return i < kPadButtonNames.size() ? kPadButtonNames[i] : "None";
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPadButtonNames.size(); ++i)
        if (kPadButtonNames[i] == name) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::string_view PadAxisName(PadAxis a) {
    auto i = static_cast<std::size_t>(a);
    return i < kPadAxisNames.size() ? kPadAxisNames[i] : "None";
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPadAxisNames.size(); ++i)
        if (kPadAxisNames[i] == name) return static_cast<PadAxis>(i);
    return std::nullopt;
}

const std::vector<std::string>& ControlBindings::ButtonNames() {
    // Each name here needs an entry in Defaults, because FindOrFail searches the bindings and not
    // this list.
    static const std::vector<std::string> names = {"TurnOn", "LandingGear", "Brake", "2x", "TurnLeft", "TurnRight", "Land"};
    return names;
}

const std::vector<std::string>& ControlBindings::AxisNames() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Throttle"};
    return names;
}

// Builds a new set on each call, so callers may change theirs freely. The throttle has two pad
// sources: the right trigger counts up and the left one, negated, counts down.
ControlBindings ControlBindings::Defaults() {
    using K = KeyCode;
    using P = PadButton;
    ControlBindings b;
    b.buttons = {
        {"TurnOn", {K::T}, {P::Y}},
        {"LandingGear", {K::G}, {P::X}},
        {"Brake", {K::Space}, {P::B}},
        {"2x", {K::X}, {P::A}},
        {"TurnLeft", {K::Q}, {P::LeftShoulder}},
        {"TurnRight", {K::E}, {P::RightShoulder}},
        {"Land", {K::L}, {P::DPadDown}},
    };
    b.axes = {
        {"Horizontal", {K::RightArrow, K::D}, {K::LeftArrow, K::A}, {{PadAxis::LeftX, false}}},
        {"Vertical", {K::UpArrow, K::W}, {K::DownArrow, K::S}, {{PadAxis::LeftY, false}}},
        {"Throttle", {K::LeftShift, K::RightShift, K::PageUp}, {K::LeftControl, K::RightControl, K::PageDown},
         {{PadAxis::RightTrigger, false}, {PadAxis::LeftTrigger, true}}},
    };
    b.padKeys = {{P::Back, K::Escape}, {P::Start, K::Escape}};
    return b;
}

// The pointer leads into `buttons` and is good only until that vector changes; null means no such
// name.
const ButtonBinding* ControlBindings::FindButton(std::string_view name) const {
    for (const ButtonBinding& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

const AxisBinding* ControlBindings::FindAxis(std::string_view name) const {
    for (const AxisBinding& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

// `error` may be null. When given, it is overwritten each time, so success leaves it empty.
ControlBindings ControlBindings::Parse(std::string_view text, std::string* error, const std::string& fileName) {
    ControlBindings result = Defaults();
    std::string fault = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& root) { ParseInto(root, result); });
    if (error) *error = fault;
    // Nothing of a broken file is applied, not even its good fields.
    return fault.empty() ? result : Defaults();
}

// Writes the field names ParseInto allows; a name added to one belongs in the other. The dead zone
// is rounded to hundredths, so 0.256 is saved as 0.26.
std::string ControlBindings::ToJson() const {
    Json root;
    root["invertPitch"] = invertPitch;
    // Printed with two decimals so the file reads 0.2, not 0.20000000298.
    root["deadZone"] = std::round(static_cast<double>(deadZone) * 100.0) / 100.0;
    Json jb = Json::object();
    for (const ButtonBinding& b : buttons) {
        Json pad = Json::array();
        for (PadButton p : b.pad) pad.push_back(std::string(PadButtonName(p)));
        jb[b.name] = {{"keys", KeysJson(b.keys)}, {"pad", pad}};
    }
    root["buttons"] = jb;
    Json ja = Json::object();
    for (const AxisBinding& a : axes) {
        Json pad = Json::array();
        for (const PadAxisSource& s : a.pad) pad.push_back(fmt::format("{}{}", s.negate ? "-" : "", PadAxisName(s.axis)));
        ja[a.name] = {{"positive", KeysJson(a.positive)}, {"negative", KeysJson(a.negative)}, {"pad", pad}};
    }
    root["axes"] = ja;
    // Starts as an object so that an empty table is written as {} and not as null.
    Json jk = Json::object();
    for (const PadKeyBinding& k : padKeys) jk[std::string(PadButtonName(k.button))] = Input::NameOf(k.key);
    root["padKeys"] = jk;
    // The JSON library keeps object keys sorted, so the file lists sections and names
    // alphabetically, not in the order set here.
    return root.dump(2) + "\n";
}

ControlBindings::LoadResult ControlBindings::Load(const std::filesystem::path& file) {
    LoadResult result{Defaults(), false, {}};
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // The error code is not looked at: if the folder could not be made, the write below fails
        // and is reported there.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        out << result.bindings.ToJson();
        // Flushing pushes the buffered text out before the test, so a failed open or write shows
        // up here rather than unseen when the stream closes.
        if (out.flush()) {
            result.createdDefaults = true;
            Log::Info("Controls: wrote the default bindings to {}", file.string());
        } else {
            Log::Warning("Controls: cannot write {}; using the default bindings", file.string());
        }
        return result;
    }
    std::string text;
    // If reading fails, Parse is skipped and the bindings keep the defaults they were set to at
    // the top.
    if (FieldReader::ReadFile(file, file.string(), text, result.error))
        result.bindings = Parse(text, &result.error, file.string());
    if (!result.error.empty())
        Log::Warning("Controls: {}; using the default controls (the file is left as it is)", result.error);
    return result;
}

}  // namespace sky
