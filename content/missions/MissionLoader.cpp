/*
 * Turns mission JSON into MissionPlan values and checks them against the world when one is given.
 * Load goes through the numbers 1 to kMissions, gets each text from DataDir and hands it to Parse,
 * which runs Read inside FieldReader::ReadRoot and gets back one error string. An empty error
 * means success, so a plan is handed out only then. With a null world the checks of places and
 * airports are skipped, while those of the fields themselves still run.
 */
#include "content/missions/MissionLoader.hpp"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/DataDir.hpp"
#include "content/FieldReader.hpp"
#include "content/world/WorldLayout.hpp"

namespace sky {
namespace {

// More than a player could fly through in one mission.
constexpr std::size_t kMostPerMission = 40;
// A boat or a man in the water needs this much sea under him.
constexpr float kRescueDepth = 4;

// The position of a word is cast straight to MissionPlan::Sky, so the order must match the enum:
// "fog" is index 3, Sky::Fog.
const std::vector<std::string> kSkies = {"day", "dusk", "night", "fog"};
const std::vector<std::string> kRescues = {"boat", "drowning"};

// The world is a square around the origin and its edge still counts as inside: an extent of 80000
// allows x and z from -40000 to 40000.
void Inside(const FieldReader& f, const std::string& key, const WorldLayout& w, float x, float z) {
    const float half = w.seaExtent * 0.5f;
    if (std::fabs(x) > half || std::fabs(z) > half)
        f.Fail(key, fmt::format("({:.0f}, {:.0f}) lies outside the world ({:.0f} each way from the middle)", x, z, half));
}

void InSky(const FieldReader& f, const std::string& key, const WorldLayout* w, Vector3 p, float clearance,
           const char* what) {
    if (!w) return;
    Inside(f, key, *w, p.x, p.z);
    // Over water the height counts from the surface, not the sea floor: with the sea at 12 and the
    // floor at -80, a checkpoint at y 72 has exactly 60 and passes.
    const float ground = std::max(w->GroundHeight(p.x, p.z), w->seaLevel);
    if (p.y - ground < clearance)
        f.Fail(key, fmt::format("{:.0f} units above the ground at ({:.0f}, {:.0f}); {} needs {:.0f}", p.y - ground, p.x,
                                p.z, what, clearance));
}

// The match is exact. Names passed on the way are gathered so that a miss can list every airport.
void Airport(const FieldReader& f, std::string_view key, const WorldLayout* w, const std::string& name) {
    if (!w) return;
    std::string known;
    for (const auto& r : w->runways) {
        if (r.name == name) return;
        known += (known.empty() ? "" : ", ") + r.name;
    }
    f.Fail(key, fmt::format("no airport \"{}\" in the world (airports: {})", name, known));
}

void Read(const FieldReader& f, int number, const WorldLayout* world, MissionPlan& m) {
    f.OnlyKnown({"mission", "start", "destination", "rescue", "sky", "countdown", "tutorial", "route", "rings"});
    m.number = f.Count("mission", 1, MissionLoader::kMissions);
    // The range alone would let mission07.json hold mission 8; this ties the content to the number
    // in the file name.
    if (m.number != number)
        f.Fail("mission", fmt::format("this file holds mission {}, got {}", number, m.number));
    m.start = f.String("start", 100);
    Airport(f, "start", world, m.start);
    m.sky = static_cast<MissionPlan::Sky>(f.ChoiceIndex("sky", kSkies, 0));
    // Without the key the countdown stays 0 and timed() is false; a given one is at least 30, so
    // it always counts as timed.
    if (f.Has("countdown"))
        m.countdown = static_cast<float>(
            f.Within("countdown", MissionLoader::kShortestCountdown, MissionLoader::kLongestCountdown));
    m.tutorial = f.OptionalBool("tutorial").value_or(false);

    m.route = f.Vectors("route", kMostPerMission);
    for (std::size_t i = 0; i < m.route.size(); ++i)
        InSky(f, fmt::format("route[{}]", i), world, m.route[i], MissionLoader::kClearance, "a checkpoint");
    if (f.Has("rings")) {
        for (const FieldReader& r : f.Objects("rings", 1, kMostPerMission)) {
            r.OnlyKnown({"at", "heading"});
            MissionPlan::Ring ring;
            ring.at = r.Vector("at");
            InSky(r, "at", world, ring.at, MissionLoader::kClearance * 0.5f, "a ring");
            if (auto h = r.OptionalWithin("heading", -360, 360)) ring.heading = static_cast<float>(*h);
            m.rings.push_back(ring);
        }
    }
    // The two are equal when both or neither are given. With both, the fault is put on "rescue";
    // with neither, on "destination".
    if (f.Has("destination") == f.Has("rescue"))
        f.Fail(f.Has("rescue") ? "rescue" : "destination",
               "a mission either lands on an airport (destination) or rescues someone at sea (rescue), one of the two");
    if (f.Has("destination")) {
        m.destination = f.String("destination", 100);
        Airport(f, "destination", world, m.destination);
        // Landing where the plane started is allowed only when a checkpoint or a ring makes it fly
        // first.
        if (m.destination == m.start && m.route.empty() && m.rings.empty())
            f.Fail("destination", "the plane starts there; give a route or rings to fly first");
    } else {
        FieldReader r = f.Object("rescue");
        r.OnlyKnown({"kind", "x", "z"});
        MissionPlan::RescuePoint p;
        // ChoiceIndex below is given a fallback of 0, which would be a boat; Choice has none, so
        // the word is put through it first and its result dropped.
        r.Choice("kind", kRescues);
        p.kind = static_cast<MissionPlan::Rescue>(r.ChoiceIndex("kind", kRescues, 0));
        p.x = static_cast<float>(r.Number("x"));
        p.z = static_cast<float>(r.Number("z"));
        if (world) {
            Inside(r, "x", *world, p.x, p.z);
            const float ground = world->GroundHeight(p.x, p.z);
            // With the sea at 12 the ground may be at 8 at the highest; 8.5 is refused as too
            // shallow.
            if (ground > world->seaLevel - kRescueDepth)
                r.Fail("x", fmt::format("({:.0f}, {:.0f}) is not open sea (the ground is at {:.0f}); the rescue is "
                                        "at sea",
                                        p.x, p.z, ground));
        }
        m.rescue = p;
    }
}

}  // namespace

std::string MissionLoader::FileName(int number) { return fmt::format("missions/mission{:02}.json", number); }

std::shared_ptr<const MissionPlan> MissionLoader::Parse(std::string_view text, const std::string& fileName, int number,
                                                        const WorldLayout* world, std::string& error) {
    auto m = std::make_shared<MissionPlan>();
    error = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& f) { Read(f, number, world, *m); });
    if (!error.empty()) return nullptr;
    return m;
}

MissionLoader::Result MissionLoader::Load(const DataDir& data, const WorldLayout* world) {
    auto missions = std::make_shared<std::vector<MissionPlan>>();
    std::string errors;
    // A bad file doesn't end the loop, so one run reports the faults of all the files, one below
    // the other.
    for (int n = 1; n <= kMissions; ++n) {
        std::string text, file, error;
        std::shared_ptr<const MissionPlan> m;
        // Either call leaves its reason in the same error string, and a null m stands for both
        // kinds of failure.
        if (data.Read(FileName(n), text, file, error)) m = Parse(text, file, n, world, error);
        if (!m) {
            errors += (errors.empty() ? "" : "\n") + error;
            continue;
        }
        missions->push_back(*m);
    }
    // One fault drops the whole list. A list that is returned is therefore complete and in order,
    // with mission n at index n - 1.
    if (!errors.empty()) return {nullptr, std::move(errors)};
    return {std::move(missions), {}};
}

}  // namespace sky
