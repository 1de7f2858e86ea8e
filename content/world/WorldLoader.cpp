/*
 * Turns the text of a world file into a checked, read-only WorldConfig, or into an error message.
 * Load fetches the text and hands it to Parse, which runs Read inside FieldReader::ReadRoot. Read
 * calls one small reader per kind of object for its fields and ranges, then makes the checks that
 * span objects: unique names, places on their islands, boats clear of land. Sea, terrain and
 * islands come first because the later checks measure against them.
 */
#include "content/world/WorldLoader.hpp"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "content/DataDir.hpp"
#include "content/DataError.hpp"
#include "content/FieldReader.hpp"

namespace sky {
namespace {

using Json = nlohmann::json;
using Shape = WorldConfig::Shape;

// Every place must lie within this share of its island's radius, so nothing
// ends up standing in open sea.
constexpr double kOnIsland = 1.05;
// Boats keep this share of an island's radius away from its centre.
constexpr double kOffShore = 1.15;
// An island's height grid grows with the square of this; a few hundred
// cells across is already a large island.
constexpr double kMostCellsAcross = 200;
// More of any kind of place than a world could show.
constexpr std::size_t kMostPlaces = 64;

float F(double v) { return static_cast<float>(v); }

// An optional field that is absent leaves the value WorldConfig started with; only the level must
// be given.
void ReadSea(const FieldReader& j, WorldConfig::Sea& sea) {
    j.OnlyKnown({"level", "depth", "extent", "color"});
    sea.level = F(j.Within("level", -1000, 1000));
    if (auto d = j.OptionalPositive("depth")) sea.depth = F(*d);
    if (auto e = j.OptionalPositive("extent")) sea.extent = F(*e);
    if (auto c = j.OptionalColour("color")) sea.color = *c;
}

void ReadTerrain(const FieldReader& j, WorldConfig::Terrain& t) {
    j.OnlyKnown({"cellSize", "seaFloor", "treeLine", "bands"});
    t.cellSize = F(j.Within("cellSize", 10, 1000));
    if (auto f = j.OptionalNumber("seaFloor")) t.seaFloor = F(*f);
    if (auto f = j.OptionalNumber("treeLine")) t.treeLine = F(*f);
    // Starts far below any real height so that the first band passes the rising test.
    double last = -1e30;
    for (const FieldReader& b : j.Objects("bands", 1, 32)) {
        b.OnlyKnown({"from", "color"});
        WorldConfig::Band band;
        band.from = F(b.Number("from"));
        // The comparison uses the value already narrowed to float, so two numbers that differ in
        // the file but round to the same float also fail. Starts of 0, 50, 50 stop at the third
        // band.
        if (band.from <= last) b.Fail("from", "bands must rise: each starts above the one before");
        last = band.from;
        band.color = b.Colour("color");
        t.bands.push_back(band);
    }
}

void ReadIsland(const FieldReader& j, WorldConfig::Island& is) {
    j.OnlyKnown({"name", "x", "z", "radius", "height", "shape", "roughness", "trees", "palms"});
    is.name = j.String("name");
    is.x = F(j.Number("x"));
    is.z = F(j.Number("z"));
    is.radius = F(j.Positive("radius"));
    is.height = F(j.Positive("height"));
    // A name's position in this list is cast straight to Shape, so the order must match the
    // enum's. The same holds for the lists of building, target and boat kinds below.
    static const std::vector<std::string> shapes = {"hills", "cone", "plateau", "atoll", "reef"};
    std::string shape = j.OptionalChoice("shape", shapes).value_or("hills");
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i] == shape) is.shape = static_cast<Shape>(i);
    if (j.Has("roughness")) is.roughness = F(j.Within("roughness", 0, 1));
    is.trees = j.OptionalCount("trees", 0, 2000).value_or(0);
    is.palms = j.OptionalBool("palms").value_or(false);
}

void ReadAirport(const FieldReader& j, WorldConfig::Airport& a) {
    j.OnlyKnown({"name", "island", "tag", "x", "z", "heading", "length", "width", "elevation", "tower"});
    a.name = j.String("name");
    a.island = j.String("island");
    a.tag = j.String("tag");
    // rfind with position 0 looks only at the start of the tag, and size 7 is the bare word
    // "Airport". "Airport2" passes, while "Airport" and "MyAirport2" fail; what follows the prefix
    // is not examined.
    if (a.tag.rfind("Airport", 0) != 0 || a.tag.size() == 7)
        j.Fail("tag", fmt::format("expected a tag like \"Airport2\", got \"{}\"", a.tag));
    a.x = F(j.Number("x"));
    a.z = F(j.Number("z"));
    a.heading = F(j.Within("heading", -360, 360));
    a.length = F(j.Within("length", 200, 10000));
    a.width = F(j.Within("width", 10, 500));
    // When absent, the default elevation stays, and Read compares it with the sea only if it is
    // zero or more.
    if (auto e = j.OptionalNumber("elevation")) a.elevation = F(*e);
    a.tower = j.OptionalBool("tower").value_or(true);
}

// A building that names no kind becomes a warehouse. The fallback has to be one of the listed
// names, since it goes through the same search as a given one.
WorldConfig::BuildingKind Kind(const FieldReader& j) {
    static const std::vector<std::string> kinds = {"house", "warehouse", "clocktower", "factory", "dome"};
    std::string k = j.OptionalChoice("kind", kinds).value_or("warehouse");
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == k) return static_cast<WorldConfig::BuildingKind>(i);
    return WorldConfig::BuildingKind::Warehouse;
}

void ReadTown(const FieldReader& j, WorldConfig::Town& t) {
    j.OnlyKnown({"name", "island", "x", "z", "radius", "houses", "buildings"});
    t.name = j.String("name");
    t.island = j.String("island");
    t.x = F(j.Number("x"));
    t.z = F(j.Number("z"));
    t.radius = F(j.Positive("radius"));
    t.houses = j.OptionalCount("houses", 0, 500).value_or(0);
    // A town without this key keeps an empty building list. Read depends on the loop below adding
    // exactly one building per object, in file order.
    if (!j.Has("buildings")) return;
    for (const FieldReader& b : j.Objects("buildings", 0, 200)) {
        b.OnlyKnown({"name", "x", "z", "width", "depth", "height", "yaw", "kind", "demolishable"});
        WorldConfig::Building bd;
        bd.name = b.String("name");
        bd.x = F(b.Number("x"));
        bd.z = F(b.Number("z"));
        bd.width = F(b.Positive("width"));
        bd.depth = F(b.Positive("depth"));
        bd.height = F(b.Positive("height"));
        bd.yaw = F(b.OptionalNumber("yaw").value_or(0));
        bd.kind = Kind(b);
        bd.demolishable = b.OptionalBool("demolishable").value_or(true);
        t.buildings.push_back(bd);
    }
}

void ReadTarget(const FieldReader& j, WorldConfig::Target& t) {
    j.OnlyKnown({"name", "island", "x", "z", "scale", "yaw", "kind"});
    t.name = j.String("name");
    t.island = j.String("island");
    t.x = F(j.Number("x"));
    t.z = F(j.Number("z"));
    t.scale = F(j.OptionalPositive("scale").value_or(1));
    t.yaw = F(j.OptionalNumber("yaw").value_or(0));
    static const std::vector<std::string> kinds = {"lighthouse", "wreck", "dome", "mast"};
    std::string k = j.Choice("kind", kinds);
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == k) t.kind = static_cast<WorldConfig::TargetKind>(i);
}

void ReadBoat(const FieldReader& j, WorldConfig::Boat& b) {
    j.OnlyKnown({"name", "kind", "speed", "path"});
    b.name = j.String("name");
    static const std::vector<std::string> kinds = {"sailboat", "ferry", "freighter"};
    std::string k = j.Choice("kind", kinds);
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == k) b.kind = static_cast<WorldConfig::BoatKind>(i);
    // The lower bound refuses a boat that stands still or moves backwards.
    b.speed = F(j.Within("speed", 0.1, 200));
    for (auto [x, z] : j.Points("path", 2, 200)) b.path.emplace_back(F(x), F(z));
}

// A name used twice would make two entities with one path.
void Unique(std::set<std::string>& seen, const FieldReader& j, const std::string& key, const std::string& value) {
    if (!seen.insert(value).second) j.Fail(key, fmt::format("the name \"{}\" is used twice", value));
}

// The island a place refers to, checked to exist and to hold the place.
const WorldConfig::Island& OnIsland(const WorldConfig& w, const FieldReader& j, const std::string& island, float x,
                                    float z, float reach) {
    int i = w.IslandIndex(island);
    // Fail must not return here, or the index of -1 would be used on the next line.
    if (i < 0) j.Fail("island", fmt::format("no island is named \"{}\"", island));
    const auto& is = w.islands[static_cast<std::size_t>(i)];
    if (std::hypot(x, z) + reach > is.radius * kOnIsland)
        j.Fail("x", fmt::format("({}, {}) lies off {} (radius {})", x, z, is.name, is.radius));
    return is;
}

WorldConfig Read(const FieldReader& j) {
    j.OnlyKnown({"seed", "sea", "terrain", "islands", "airports", "towns", "targets", "boats"});
    WorldConfig w;
    {
        // A missing seed becomes a null value, which fails the number tests below and so gets the
        // same message as a seed of the wrong type.
        const Json& s = j.Has("seed") ? *j.Find("seed") : Json();
        // Non-negative integers may be held as unsigned or signed, so both forms are accepted. A
        // seed of -1 or 3.0 is refused.
        if (!s.is_number_unsigned() && !(s.is_number_integer() && s.get<long long>() >= 0))
            j.Fail("seed", "expected a whole number of zero or more, got " + FieldReader::Show(s));
        w.seed = s.get<std::uint64_t>();
    }
    ReadSea(j.Object("sea"), w.sea);
    ReadTerrain(j.Object("terrain"), w.terrain);

    std::set<std::string> names, tags;
    // The sea is a square centred on the origin: an extent of 80000 lets coordinates run from
    // -40000 to 40000.
    const double half = w.sea.extent * 0.5;
    for (const FieldReader& o : j.Objects("islands", 1, kMostPlaces)) {
        WorldConfig::Island is;
        ReadIsland(o, is);
        if (std::fabs(is.x) > half || std::fabs(is.z) > half)
            o.Fail("x", fmt::format("({}, {}) lies outside the sea ({} each way from the middle)", is.x, is.z, half));
        // The limit applies to the radius counted in cells: with a cellSize of 100, a radius of
        // 20000 passes and 20100 fails.
        if (is.radius / w.terrain.cellSize > kMostCellsAcross)
            o.Fail("radius", fmt::format("{} is more than {} terrain cells of {}; the island's grid would not fit",
                                         is.radius, kMostCellsAcross, w.terrain.cellSize));
        Unique(names, o, "name", is.name);
        // Islands must be stored before any airport, town or target is read, because OnIsland
        // looks them up here by name.
        w.islands.push_back(is);
    }
    for (const FieldReader& o : j.Objects("airports", 1, kMostPlaces)) {
        WorldConfig::Airport a;
        ReadAirport(o, a);
        Unique(names, o, "name", a.name);
        if (!tags.insert(a.tag).second) o.Fail("tag", fmt::format("the tag \"{}\" is used twice", a.tag));
        OnIsland(w, o, a.island, a.x, a.z, 0);
        // A runway level with the sea is refused too: at sea level 12, an elevation of 12 fails
        // and 13 passes. Negative elevations skip this test.
        if (a.elevation >= 0 && a.elevation <= w.sea.level)
            o.Fail("elevation", fmt::format("a runway at {} would be under the sea (level {})", a.elevation, w.sea.level));
        w.airports.push_back(a);
    }
    if (j.Has("towns"))
        for (const FieldReader& o : j.Objects("towns", 0, kMostPlaces)) {
            WorldConfig::Town t;
            ReadTown(o, t);
            Unique(names, o, "name", t.name);
            OnIsland(w, o, t.island, t.x, t.z, 0);
            // ReadTown keeps only the values, so the objects are read again to let an error point
            // at the right building. Entry i here matches t.buildings[i] as long as both calls use
            // the same key and limits.
            auto bs = o.Has("buildings") ? o.Objects("buildings", 0, 200) : std::vector<FieldReader>{};
            for (std::size_t i = 0; i < t.buildings.size(); ++i) {
                Unique(names, bs[i], "name", t.buildings[i].name);
                // Building positions are offsets from the town's centre. The distance is taken to
                // the building's own position, without its width or depth.
                if (std::hypot(t.buildings[i].x, t.buildings[i].z) > t.radius)
                    bs[i].Fail("x", fmt::format("lies outside its town (radius {})", t.radius));
            }
            w.towns.push_back(t);
        }
    if (j.Has("targets"))
        for (const FieldReader& o : j.Objects("targets", 0, kMostPlaces)) {
            WorldConfig::Target t;
            ReadTarget(o, t);
            Unique(names, o, "name", t.name);
            OnIsland(w, o, t.island, t.x, t.z, 0);
            w.targets.push_back(t);
        }
    if (j.Has("boats"))
        for (const FieldReader& o : j.Objects("boats", 0, kMostPlaces)) {
            WorldConfig::Boat b;
            ReadBoat(o, b);
            Unique(names, o, "name", b.name);
            for (std::size_t i = 0; i < b.path.size(); ++i) {
                // Path points are world positions, unlike places on land, so they are held against
                // the sea's edges directly.
                if (std::fabs(b.path[i].first) > half || std::fabs(b.path[i].second) > half)
                    o.Fail(fmt::format("path[{}]", i), fmt::format("({}, {}) lies outside the sea ({} each way from "
                                                                   "the middle)",
                                                                   b.path[i].first, b.path[i].second, half));
                // Each waypoint is measured from every island's centre. Around an island of radius
                // 1000, a waypoint 1200 away passes and one 1100 away fails.
                for (const auto& is : w.islands)
                    if (std::hypot(b.path[i].first - is.x, b.path[i].second - is.z) < is.radius * kOffShore)
                        o.Fail(fmt::format("path[{}]", i),
                               fmt::format("({}, {}) runs aground on {}", b.path[i].first, b.path[i].second, is.name));
            }
            w.boats.push_back(b);
        }
    return w;
}

}  // namespace

// Read builds its own WorldConfig and the lambda assigns it only once every check has passed, so
// an empty error string means world is complete. The result then holds either a config or a
// message, and the config is const because it can be shared.
WorldLoader::Result WorldLoader::Parse(std::string_view text, const std::string& fileName) {
    WorldConfig world;
    std::string error = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& root) { world = Read(root); });
    if (!error.empty()) return {nullptr, std::move(error)};
    return {std::make_shared<const WorldConfig>(std::move(world)), {}};
}

WorldLoader::Result WorldLoader::Load(const DataDir& data) {
    std::string text, file, error;
    // A failed read ends here with its own message; otherwise the file name goes on to Parse for
    // use in errors about the content.
    if (!data.Read(kFile, text, file, error)) return {nullptr, std::move(error)};
    return Parse(text, file);
}

}  // namespace sky
