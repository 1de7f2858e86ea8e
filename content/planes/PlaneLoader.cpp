/*
 * Turns the plane list's JSON into PlaneConfig values in file order. Load gets the text from
 * DataDir and Parse opens it with FieldReader::ReadRoot; inside that, Read goes through the
 * entries and ReadPlane checks and converts one at a time. Planes are shared as a const list only
 * once the error string has come back empty, so callers never see a partly read one.
 */
#include "content/planes/PlaneLoader.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "content/DataDir.hpp"
#include "content/DataError.hpp"
#include "content/FieldReader.hpp"

namespace sky {
namespace {

float F(double v) { return static_cast<float>(v); }

// The position of the word becomes the enum value, so words must be listed in the enum's order:
// "wingJets" is index 3, Engines::WingJets. A missing key gives the fallback.
template <class E>
E Pick(const FieldReader& j, const char* key, const std::vector<std::string>& words, E fallback) {
    if (!j.Has(key)) return fallback;
    std::string w = j.Choice(key, words);
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == w) return static_cast<E>(i);
    return fallback;
}

// Far more than a player could ever collect, and well inside a 32-bit balance.
constexpr int kMaxPrice = 10'000'000;

// Numbers are checked as doubles and narrowed to float afterwards. Optional keys that are absent
// either keep PlaneConfig's default or get the same value through value_or.
PlaneConfig ReadPlane(const FieldReader& j) {
    j.OnlyKnown({"name", "role", "price", "mass", "maxSpeed", "engineTorqueMul", "maxSteerAngle", "maxTakeOffAngle",
                 "maxTurnAngle", "minDrag", "brakeDrag", "dragWhileLanding", "meter", "gear", "rearWheels", "length",
                 "span", "wing", "engines", "tail", "colors", "camera"});
    PlaneConfig p;
    p.name = j.String("name");
    p.role = j.String("role");
    p.price = j.OptionalCount("price", 0, kMaxPrice).value_or(0);
    p.mass = F(j.Within("mass", 100, 1e7));
    p.maxSpeed = F(j.Within("maxSpeed", 20, 2000));
    if (j.Has("engineTorqueMul")) p.engineTorqueMul = F(j.Within("engineTorqueMul", 0.1, 20));
    // The flight model divides by both turn limits, so neither may be 0.
    p.maxSteerAngle = F(j.Within("maxSteerAngle", 1, 90));
    p.maxTakeOffAngle = F(j.Within("maxTakeOffAngle", 1, 60));
    p.maxTurnAngle = F(j.Within("maxTurnAngle", 1, 180));
    p.minDrag = F(j.Within("minDrag", 0.001, 10));
    p.brakeDrag = F(j.Within("brakeDrag", 0, 50));
    p.dragWhileLanding = F(j.Within("dragWhileLanding", 0, 50));
    FieldReader meter = j.Object("meter");
    meter.OnlyKnown({"low", "medium", "high"});
    p.lowSpeedCol = meter.Colour("low");
    p.medSpeedCol = meter.Colour("medium");
    p.highSpeedCol = meter.Colour("high");
    p.retractableGear = j.Choice("gear", {"fixed", "retractable"}) == "retractable";
    p.rearWheels = j.OptionalCount("rearWheels", 2, 6).value_or(2);
    // The range 2 to 6 still lets 3 and 5 through; the remainder catches them.
    if (p.rearWheels % 2) j.Fail("rearWheels", fmt::format("expected 2, 4 or 6, got {}", p.rearWheels));
    p.length = F(j.Within("length", 4, 120));
    p.span = F(j.Within("span", 4, 120));
    p.wing = Pick(j, "wing", {"high", "low"}, PlaneConfig::Wing::Low);
    p.engines = Pick(j, "engines", {"nose", "wingProps", "fourProps", "wingJets", "intake"}, PlaneConfig::Engines::Nose);
    p.tail = Pick(j, "tail", {"low", "t"}, PlaneConfig::Tail::Low);
    FieldReader colors = j.Object("colors");
    colors.OnlyKnown({"body", "wing", "trim"});
    p.bodyColor = colors.Colour("body");
    p.wingColor = colors.Colour("wing");
    p.trimColor = colors.Colour("trim");
    // Without a camera the plane keeps PlaneConfig's offset, 8 up and 30 behind.
    if (j.Has("camera")) p.cameraOffset = j.Vector("camera");
    return p;
}

std::vector<PlaneConfig> Read(const FieldReader& j) {
    j.OnlyKnown({"planes"});
    std::vector<PlaneConfig> planes;
    std::set<std::string> names;
    const auto entries = j.Objects("planes", 1, 32);
    j.Each(entries.size(), [&](std::size_t i) {
        PlaneConfig p = ReadPlane(entries[i]);
        // insert reports false when the name is already in the set, so the fault lands on the
        // later of the two entries.
        if (!names.insert(p.name).second) entries[i].Fail("name", fmt::format("the name \"{}\" is used twice", p.name));
        planes.push_back(p);
    });
    return planes;
}

}  // namespace

// The lambda fills the local list by reference while ReadRoot runs, so the list may be used only
// after the error has been checked.
PlaneLoader::Result PlaneLoader::Parse(std::string_view text, const std::string& fileName) {
    std::vector<PlaneConfig> planes;
    std::string error = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& root) { planes = Read(root); });
    if (!error.empty()) return {nullptr, std::move(error)};
    return {std::make_shared<const std::vector<PlaneConfig>>(std::move(planes)), {}};
}

PlaneLoader::Result PlaneLoader::Load(const DataDir& data) {
    std::string text, file, error;
    if (!data.Read(kFile, text, file, error)) return {nullptr, std::move(error)};
    return Parse(text, file);
}

}  // namespace sky
