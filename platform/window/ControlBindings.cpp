#include "platform/window/ControlBindings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Log.hpp"

namespace sky {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, static_cast<int>(PadButton::Count)> kPadButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};

constexpr std::array<std::string_view, static_cast<int>(PadAxis::Count)> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

constexpr float kMaxDeadZone = 0.9f;

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

template <std::size_t N>
std::string JoinNames(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// A parse fault: the path of the field and what is wrong with it.
struct Fault {
    std::string message;
};

[[noreturn]] void Fail(const std::string& field, const std::string& what) { throw Fault{field + ": " + what}; }

std::string Describe(const Json& j) {
    std::string text = j.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

void ExpectObject(const Json& j, const std::string& field) {
    if (!j.is_object()) Fail(field, "expected an object, got " + Describe(j));
}

void CheckFields(const Json& j, const std::string& field, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : j.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            std::string list;
            for (std::string_view k : known) {
                if (!list.empty()) list += ", ";
                list += k;
            }
            Fail(field.empty() ? key : field + "." + key, "unknown field (known: " + list + ")");
        }
    }
}

const Json::array_t& ExpectArray(const Json& j, const std::string& field) {
    if (!j.is_array()) Fail(field, "expected a list, got " + Describe(j));
    return j.get_ref<const Json::array_t&>();
}

std::string ExpectString(const Json& j, const std::string& field) {
    if (!j.is_string()) Fail(field, "expected a name in quotes, got " + Describe(j));
    return j.get<std::string>();
}

KeyCode ParseKey(const Json& j, const std::string& field) {
    std::string name = ExpectString(j, field);
    KeyCode key = Input::KeyFromName(name);
    if (key == KeyCode::None) Fail(field, "unknown key \"" + name + "\" (keys are named like Space, LeftShift, UpArrow, A, F11)");
    return key;
}

std::vector<KeyCode> ParseKeys(const Json& j, const std::string& field) {
    std::vector<KeyCode> keys;
    const auto& list = ExpectArray(j, field);
    for (std::size_t i = 0; i < list.size(); ++i) keys.push_back(ParseKey(list[i], fmt::format("{}[{}]", field, i)));
    return keys;
}

PadButton ParsePadButton(const Json& j, const std::string& field) {
    std::string name = ExpectString(j, field);
    auto button = PadButtonFromName(name);
    if (!button) Fail(field, "unknown pad button \"" + name + "\" (known: " + JoinNames(kPadButtonNames) + ")");
    return *button;
}

std::vector<PadButton> ParsePadButtons(const Json& j, const std::string& field) {
    std::vector<PadButton> buttons;
    const auto& list = ExpectArray(j, field);
    for (std::size_t i = 0; i < list.size(); ++i) buttons.push_back(ParsePadButton(list[i], fmt::format("{}[{}]", field, i)));
    return buttons;
}

std::vector<PadAxisSource> ParsePadAxes(const Json& j, const std::string& field) {
    std::vector<PadAxisSource> axes;
    const auto& list = ExpectArray(j, field);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string where = fmt::format("{}[{}]", field, i);
        std::string name = ExpectString(list[i], where);
        PadAxisSource source;
        std::string_view bare = name;
        if (!bare.empty() && bare.front() == '-') {
            source.negate = true;
            bare.remove_prefix(1);
        }
        auto axis = PadAxisFromName(bare);
        if (!axis)
            Fail(where, "unknown pad axis \"" + name + "\" (known: " + JoinNames(kPadAxisNames) +
                            "; a leading - flips one)");
        source.axis = *axis;
        axes.push_back(source);
    }
    return axes;
}

template <class Binding>
Binding& FindOrFail(std::vector<Binding>& list, const std::string& name, const std::string& field,
                    const std::vector<std::string>& known, const char* kind) {
    for (Binding& b : list)
        if (b.name == name) return b;
    Fail(field, std::string("unknown ") + kind + " (the game reads " + JoinNames(known) + ")");
}

void ParseInto(const Json& root, ControlBindings& out) {
    ExpectObject(root, "(top level)");
    CheckFields(root, "", {"invertPitch", "deadZone", "buttons", "axes", "padKeys"});

    if (auto it = root.find("invertPitch"); it != root.end()) {
        if (!it->is_boolean()) Fail("invertPitch", "expected true or false, got " + Describe(*it));
        out.invertPitch = it->get<bool>();
    }
    if (auto it = root.find("deadZone"); it != root.end()) {
        if (!it->is_number()) Fail("deadZone", "expected a number from 0 to 0.9, got " + Describe(*it));
        double dz = it->get<double>();
        if (!(dz >= 0 && dz <= kMaxDeadZone)) Fail("deadZone", fmt::format("{} is outside 0..0.9", dz));
        out.deadZone = static_cast<float>(dz);
    }
    if (auto it = root.find("buttons"); it != root.end()) {
        ExpectObject(*it, "buttons");
        for (const auto& [name, value] : it->items()) {
            std::string field = "buttons." + name;
            ButtonBinding& b = FindOrFail(out.buttons, name, field, ControlBindings::ButtonNames(), "button");
            ExpectObject(value, field);
            CheckFields(value, field, {"keys", "pad"});
            if (auto k = value.find("keys"); k != value.end()) b.keys = ParseKeys(*k, field + ".keys");
            if (auto p = value.find("pad"); p != value.end()) b.pad = ParsePadButtons(*p, field + ".pad");
        }
    }
    if (auto it = root.find("axes"); it != root.end()) {
        ExpectObject(*it, "axes");
        for (const auto& [name, value] : it->items()) {
            std::string field = "axes." + name;
            AxisBinding& a = FindOrFail(out.axes, name, field, ControlBindings::AxisNames(), "axis");
            ExpectObject(value, field);
            CheckFields(value, field, {"positive", "negative", "pad"});
            if (auto k = value.find("positive"); k != value.end()) a.positive = ParseKeys(*k, field + ".positive");
            if (auto k = value.find("negative"); k != value.end()) a.negative = ParseKeys(*k, field + ".negative");
            if (auto p = value.find("pad"); p != value.end()) a.pad = ParsePadAxes(*p, field + ".pad");
        }
    }
    if (auto it = root.find("padKeys"); it != root.end()) {
        ExpectObject(*it, "padKeys");
        out.padKeys.clear();
        for (const auto& [name, value] : it->items()) {
            std::string field = "padKeys." + name;
            PadKeyBinding b;
            b.button = ParsePadButton(Json(name), field);
            b.key = ParseKey(value, field);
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
    static const std::vector<std::string> names = {"TurnOn", "LandingGear", "Brake", "2x", "TurnLeft", "TurnRight", "Land"};
    return names;
}

const std::vector<std::string>& ControlBindings::AxisNames() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Throttle"};
    return names;
}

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

ControlBindings ControlBindings::Parse(std::string_view text, std::string* error) {
    ControlBindings result = Defaults();
    if (error) error->clear();
    try {
        Json root = Json::parse(text.begin(), text.end());
        ParseInto(root, result);
        return result;
    } catch (const Fault& f) {
        if (error) *error = f.message;
    } catch (const Json::parse_error& e) {
        // The library's message carries the line and column.
        std::string what = e.what();
        if (auto colon = what.find("parse error"); colon != std::string::npos) what = what.substr(colon);
        if (error) *error = "not valid JSON: " + what;
    }
    return Defaults();
}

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
    Json jk = Json::object();
    for (const PadKeyBinding& k : padKeys) jk[std::string(PadButtonName(k.button))] = Input::NameOf(k.key);
    root["padKeys"] = jk;
    return root.dump(2) + "\n";
}

ControlBindings::LoadResult ControlBindings::Load(const std::filesystem::path& file) {
    LoadResult result{Defaults(), false, {}};
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        out << result.bindings.ToJson();
        if (out.flush()) {
            result.createdDefaults = true;
            Log::Info("Controls: wrote the default bindings to {}", file.string());
        } else {
            Log::Warning("Controls: cannot write {}; using the default bindings", file.string());
        }
        return result;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        result.error = "cannot be read";
    } else {
        result.bindings = Parse(text.str(), &result.error);
    }
    if (!result.error.empty())
        Log::Warning("Controls file {}: {}; using the default controls (the file is left as it is)", file.string(),
                     result.error);
    return result;
}

}  // namespace sky
