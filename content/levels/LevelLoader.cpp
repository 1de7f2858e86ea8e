/*
 * Turns a mode's JSON file into a LevelPlan, or into one error message and no plan. Load picks the
 * file and confirms its mode, Parse checks the mode and the number of levels, and ReadLevel and
 * ReadTask fill each level in place. WorldCheck compares names and positions with the generated
 * world, and lets everything through when there is none. The order of reading matters: the mode
 * decides how many levels are expected, and a level's clock must be known before its tasks are
 * read.
 */
#include "content/levels/LevelLoader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "content/DataDir.hpp"
#include "content/DataError.hpp"
#include "content/FieldReader.hpp"
#include "content/world/WorldLayout.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {
namespace {

using Json = nlohmann::json;
using Plan = LevelPlan;

// The way between two checkpoints keeps this much air under it.
constexpr float kWayClearance = 30;
// A ship keeps this much water under its keel.
constexpr float kShipDepth = 4;

float F(double v) { return static_cast<float>(v); }

// More of anything in one level than a player could fly through; a file
// with more is broken, and every frame would pay for it.
constexpr std::size_t kMostPerLevel = 50;

// A time in seconds within lo..hi; the message says what the number means.
float Seconds(const FieldReader& f, std::string_view key, double lo, double hi) {
    // The code below dereferences the found value, so it relies on Fail not returning.
    if (!f.Has(key)) f.Fail(key, "missing");
    const Json& v = *f.Find(key);
    // The type test comes first because asking a JSON string for a double would throw the
    // library's own error instead of this message.
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        f.Fail(key, "expected a number of seconds, got " + FieldReader::Show(v));
    double s = v.get<double>();
    // Both ends are allowed: a clock limited to 10..3600 may be exactly 10.
    if (s < lo || s > hi) f.Fail(key, fmt::format("expected a number of seconds from {} to {}, got {}", lo, hi, s));
    return F(s);
}

// An absent key gives an empty optional so that the caller picks the default, while a value that
// is present but out of range still fails.
std::optional<float> OptionalSeconds(const FieldReader& f, std::string_view key, double lo, double hi) {
    if (!f.Has(key)) return std::nullopt;
    return Seconds(f, key, lo, hi);
}

// Names the world holds, for a message that lists the choices.
template <class List, class Get>
std::string Known(const List& list, Get name) {
    // Joins the names with commas; an empty list gives an empty string.
    std::string out;
    for (const auto& item : list) {
        if (!out.empty()) out += ", ";
        out += name(item);
    }
    return out;
}

// Checks against the world, all worded for the field they belong to.
class WorldCheck {
public:
    // Keeps a plain pointer, so the world must outlive the check. It may be null, and then the
    // checks pass without looking.
    explicit WorldCheck(const WorldLayout* world) : w_(world) {}

    // Returns the runway inside the world's own list, so the pointer is good only as long as that
    // list. Null means there is no world to check against; an unknown name fails instead of
    // returning null.
    const WorldLayout::Runway* Airport(const FieldReader& f, std::string_view key, const std::string& name) const {
        if (!w_) return nullptr;
        for (const auto& r : w_->runways)
            if (r.name == name) return &r;
        f.Fail(key, fmt::format("no airport \"{}\" in the world (airports: {})", name,
                                Known(w_->runways, [](const auto& r) { return r.name; })));
    }

    void Target(const FieldReader& f, std::string_view key, const std::string& name) const {
        if (!w_) return;
        for (const auto& t : w_->targets)
            if (t.name == name) return;
        f.Fail(key, fmt::format("no target \"{}\" in the world (targets: {})", name,
                                Known(w_->targets, [](const auto& t) { return t.name; })));
    }

    void Building(const FieldReader& f, std::string_view key, const std::string& name) const {
        if (!w_) return;
        // Collects only what a level could name, so the message offers no building that would be
        // refused again. A building that exists but is not demolishable is treated as unknown.
        std::vector<std::string> names;
        for (const auto& b : w_->buildings) {
            if (!b.demolishable) continue;
            if (b.name == name) return;
            names.push_back(b.name);
        }
        f.Fail(key, fmt::format("no demolishable building \"{}\" in the world (buildings: {})", name,
                                Known(names, [](const std::string& s) { return s; })));
    }

    // Height counts from the ground or the sea surface, whichever is higher, so a point over deep
    // water gains nothing from the sea bed. With a clearance of 60, a point at 100 over ground at
    // 50 fails with 50, and one at 110 just passes.
    void InSky(const FieldReader& f, const std::string& key, Vector3 p, float clearance, const char* what) const {
        if (!w_) return;
        Inside(f, key, p.x, p.z);
        float ground = std::max(w_->GroundHeight(p.x, p.z), w_->seaLevel);
        if (p.y - ground < clearance)
            f.Fail(key, fmt::format("{:.0f} units above the ground at ({:.0f}, {:.0f}); {} needs {:.0f}", p.y - ground,
                                    p.x, p.z, what, clearance));
    }

    // The straight way between two checkpoints must clear the hills.
    void Way(const FieldReader& f, const std::string& key, const std::string& fromKey, Vector3 a, Vector3 b) const {
        if (!w_) return;
        // Samples the line at even steps of at least 100 units and leaves out both ends, which
        // InSky has already checked. A way of 350 units gives 3 steps and samples at one third and
        // two thirds; one under 200 gives a single step and no samples.
        const float length = (b - a).magnitude();
        const int steps = std::max(1, static_cast<int>(length / 100));
        for (int i = 1; i < steps; ++i) {
            Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
            float above = p.y - std::max(w_->GroundHeight(p.x, p.z), w_->seaLevel);
            if (above < kWayClearance)
                f.Fail(key, fmt::format("the way from {} passes {:.0f} units above the ground near ({:.0f}, {:.0f}); "
                                        "keep {:.0f}",
                                        fromKey, above, p.x, p.z, kWayClearance));
        }
    }

    // The ground must lie at least kShipDepth below sea level: with the sea at 0, ground at -3
    // fails and ground at -4 passes.
    void AtSea(const FieldReader& f, const std::string& key, float x, float z) const {
        if (!w_) return;
        Inside(f, key, x, z);
        float ground = w_->GroundHeight(x, z);
        if (ground > w_->seaLevel - kShipDepth)
            f.Fail(key, fmt::format("({:.0f}, {:.0f}) is not open sea (the ground is at {:.0f}); a ship needs water",
                                    x, z, ground));
    }

    // A runway can be landed on from either end, so the heading may be within one degree of it or
    // of its reverse. For a runway at 90, 90.5 and 270 pass, while 95 is 5 off and fails. Without
    // a runway, as when there is no world, there is nothing to compare.
    void LandingHeading(const FieldReader& f, std::string_view key, const WorldLayout::Runway* r, float heading) const {
        if (!r) return;
        float off = std::fabs(Mathf::DeltaAngle(heading, r->heading));
        if (off > 1 && std::fabs(off - 180) > 1)
            f.Fail(key, fmt::format("{} runs {:.0f} or {:.0f} degrees, got {}", r->name, Mathf::Repeat(r->heading, 360),
                                    Mathf::Repeat(r->heading + 180, 360), heading));
    }

private:
    // The world is a square centred on the origin, so an extent of 20000 allows -10000 to 10000 on
    // both axes. It uses the world without a null test; callers must have made it.
    void Inside(const FieldReader& f, const std::string& key, float x, float z) const {
        float half = w_->seaExtent * 0.5f;
        if (std::fabs(x) > half || std::fabs(z) > half)
            f.Fail(key, fmt::format("({:.0f}, {:.0f}) lies outside the world ({:.0f} each way from the middle)", x, z, half));
    }

    const WorldLayout* w_;
};

// The order carries meaning: a word's index plus one is the mode number.
const std::vector<std::string> kModes = {"Flight_Sim", "Crash_Sim", "Free_Mode"};
// The time of day: "evening" is what the level files say, "dusk" the older word for it.
const std::vector<std::string> kSkies = {"day", "dusk", "night", "fog", "evening"};
// The order must match LevelPlan::TaskKind, because ReadTask casts the index straight to the enum.
const std::vector<std::string> kKinds = {"land", "target", "building", "ship"};

// The fields each kind of task may carry besides the common ones.
const std::map<std::string, std::vector<std::string>> kKindFields = {
    {"land", {"airport", "landingHeading", "minTime", "maxSpeed"}},
    {"target", {"target"}},
    {"building", {"building"}},
    {"ship", {"path", "speed"}},
};

// Lines keep their order in the file. One without times is shown with no wait and a hide delay of
// 6 seconds.
void ReadTower(const FieldReader& f, Plan::Level& level) {
    for (const FieldReader& t : f.Objects("tower", 1, kMostPerLevel)) {
        t.OnlyKnown({"text", "time", "hideDelay"});
        Plan::TowerLine inst;
        inst.text = t.String("text");
        inst.time = OptionalSeconds(t, "time", 0, 600).value_or(0);
        inst.hideDelay = OptionalSeconds(t, "hideDelay", 0.1, 600).value_or(6);
        level.tower.push_back(std::move(inst));
    }
}

// A task without a cutscene keeps an empty optional. Once the object is there, its time and
// caption are required.
void ReadCutscene(const FieldReader& f, const WorldCheck& world, Plan::Task& task) {
    auto c = f.OptionalObject("cutscene");
    if (!c) return;
    c->OnlyKnown({"time", "caption", "from", "lookAt"});
    Plan::CutScene cut;
    cut.time = Seconds(*c, "time", 0.5, 60);
    cut.caption = c->String("caption");
    // The camera must stand inside the world and 5 units clear of the ground, while the point it
    // looks at has no height check and may be on the ground.
    if (c->Has("from")) {
        cut.from = c->Vector("from");
        world.InSky(*c, "from", *cut.from, 5, "a camera");
    }
    if (c->Has("lookAt")) cut.lookAt = c->Vector("lookAt");
    task.cutscene = std::move(cut);
}

// Fills a local task and appends it to the level only at the end. The caller says whether it is
// the last one, which decides if a crash task is allowed.
void ReadTask(const FieldReader& f, const WorldCheck& world, Plan::Level& level, bool last) {
    // The fields of all kinds count as known here, so that one belonging to another kind reaches
    // the more helpful message below: a target task with "speed" is told that only a ship task has
    // it.
    std::vector<std::string> known = {"kind", "text", "clock", "route", "calls", "cutscene"};
    for (const auto& [kind, fields] : kKindFields) known.insert(known.end(), fields.begin(), fields.end());
    f.OnlyKnown(known);

    Plan::Task task;
    const std::string kind = f.Choice("kind", kKinds);
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i] == kind) task.kind = static_cast<Plan::TaskKind>(i);
    // A field of another kind of task is a slip that would otherwise go unnoticed.
    for (const auto& [other, fields] : kKindFields) {
        // A field that this task's own kind also lists is let through, so kinds can share a field
        // name in the table.
        if (other == kind) continue;
        for (const std::string& field : fields)
            if (f.Has(field) && std::find(kKindFields.at(kind).begin(), kKindFields.at(kind).end(), field) ==
                                    kKindFields.at(kind).end())
                f.Fail(field, fmt::format("only a {} task has it, this is a {} task", other, kind));
    }
    task.text = f.String("text");

    switch (task.kind) {
        case Plan::TaskKind::Land: {
            task.place = f.String("airport");
            const WorldLayout::Runway* runway = world.Airport(f, "airport", task.place);
            // The runway's own heading is the default, or 0 when no world is given. A heading from
            // the file replaces it and is then checked against the runway.
            task.landingHeading = runway ? runway->heading : 0;
            if (f.Has("landingHeading")) {
                task.landingHeading = F(f.Number("landingHeading"));
                world.LandingHeading(f, "landingHeading", runway, task.landingHeading);
            }
            task.minTime = OptionalSeconds(f, "minTime", 0.1, 120).value_or(10);
            // Without the field, the default in LevelPlan::Task stands; the ship's speed and a
            // call's radius are handled alike.
            if (auto s = f.OptionalPositive("maxSpeed")) task.maxSpeed = F(*s);
            break;
        }
        case Plan::TaskKind::Target:
            task.place = f.String("target");
            world.Target(f, "target", task.place);
            break;
        case Plan::TaskKind::Building:
            task.place = f.String("building");
            world.Building(f, "building", task.place);
            break;
        case Plan::TaskKind::Ship: {
            // A path needs two points or more, since the ship has to move between them. Each point
            // is tested for open water before it is stored.
            auto path = f.Points("path", 2, kMostPerLevel);
            for (std::size_t i = 0; i < path.size(); ++i) {
                world.AtSea(f, fmt::format("path[{}]", i), F(path[i].first), F(path[i].second));
                task.shipPath.emplace_back(F(path[i].first), F(path[i].second));
            }
            if (auto s = f.OptionalPositive("speed")) task.shipSpeed = F(*s);
            break;
        }
    }
    // The plane does not come out of a crash, so nothing can follow one.
    if (task.crash() && !last) f.Fail("kind", fmt::format("a {} task must be the level's last: the plane does not survive it", kind));

    // The level's clock was read before its tasks, so a clash shows up here. Zero means the level
    // has none.
    if (auto clock = OptionalSeconds(f, "clock", 10, 3600)) {
        if (level.clock > 0) f.Fail("clock", "the level already has a clock; give either the level one or its tasks one each");
        task.clock = *clock;
    }

    task.route = f.Vectors("route", kMostPerLevel);
    // A land task gets by with an empty route; the crash kinds do not.
    if (task.crash() && task.route.empty())
        f.Fail("route", fmt::format("a {} task needs at least one checkpoint: the route reveals and marks what to hit", kind));
    // Each checkpoint is checked on its own before the way leading to it, so both ends of that way
    // are known to be clear when Way runs.
    for (std::size_t i = 0; i < task.route.size(); ++i) {
        std::string key = fmt::format("route[{}]", i);
        world.InSky(f, key, task.route[i], LevelLoader::kClearance, "a checkpoint");
        if (i > 0) world.Way(f, key, fmt::format("route[{}]", i - 1), task.route[i - 1], task.route[i]);
    }

    if (f.Has("calls")) {
        for (const FieldReader& c : f.Objects("calls", 0, kMostPerLevel)) {
            c.OnlyKnown({"at", "radius", "text", "delay"});
            Plan::Call call;
            call.at = c.Vector("at");
            // A clearance of 0 lets a call rest on the ground or the water, but not below it or
            // outside the world.
            world.InSky(c, "at", call.at, 0, "a call");
            if (auto radius = c.OptionalPositive("radius")) call.radius = F(*radius);
            call.text = c.String("text");
            call.delay = OptionalSeconds(c, "delay", 0, 60).value_or(0);
            task.calls.push_back(std::move(call));
        }
    }
    ReadCutscene(f, world, task);
    level.tasks.push_back(std::move(task));
}

// Writes straight into the level it is given, so a fault partway leaves it half filled; Parse then
// throws the whole plan away.
void ReadLevel(const FieldReader& f, const WorldCheck& world, Plan::Level& level) {
    f.OnlyKnown({"title", "story", "start", "sky", "clock", "tower", "tasks", "rings"});
    level.title = f.String("title");
    level.story = f.String("story");
    // At the limit of 190 the typing takes 0.1 + 0.05 * 190 = 9.6 s, just inside the panel's 10 s.
    // The size is in bytes, so a letter outside ASCII uses up more than one.
    if (level.story.size() > static_cast<std::size_t>(LevelLoader::kMaxStoryLength))
        f.Fail("story", fmt::format("{} characters take {:.1f} s to type, but the story panel closes after 10 s; keep "
                                    "it to {}",
                                    level.story.size(), 0.1 + 0.05 * static_cast<double>(level.story.size()),
                                    LevelLoader::kMaxStoryLength));
    level.start = f.String("start");
    // Called only for its check; the level keeps the airport's name, not the runway.
    world.Airport(f, "start", level.start);
    const std::string sky = f.OptionalChoice("sky", kSkies).value_or("day");
    // "evening" needs its own branch because its index, 4, has no value in the Sky enum. The four
    // words before it stand in the enum's order and are cast by index.
    if (sky == "evening")
        level.sky = Plan::Sky::Dusk;
    else
        for (std::size_t i = 0; i < kSkies.size(); ++i)
            if (kSkies[i] == sky) level.sky = static_cast<Plan::Sky>(i);
    // Must stay ahead of the tasks, which look at this value to refuse a second clock.
    level.clock = OptionalSeconds(f, "clock", 10, 3600).value_or(0);
    ReadTower(f, level);

    auto taskFields = f.Objects("tasks", 1);
    if (taskFields.size() > 4) f.Fail("tasks", fmt::format("expected at most 4 tasks, got {}", taskFields.size()));
    for (std::size_t i = 0; i < taskFields.size(); ++i)
        ReadTask(taskFields[i], world, level, i + 1 == taskFields.size());

    if (f.Has("rings")) {
        for (const FieldReader& r : f.Objects("rings", 0, kMostPerLevel)) {
            r.OnlyKnown({"at", "heading"});
            Plan::Ring ring;
            ring.at = r.Vector("at");
            // Rings need half a checkpoint's clearance, 30 units, and their heading stays 0 when
            // none is given.
            world.InSky(r, "at", ring.at, LevelLoader::kClearance * 0.5f, "a ring");
            if (r.Has("heading")) ring.heading = F(r.Number("heading"));
            level.rings.push_back(ring);
        }
    }
}

}  // namespace

// With a null world only the file itself is checked, so a plan can pass here and still name places
// that a world lacks.
LevelLoader::Result LevelLoader::Parse(std::string_view text, const std::string& fileName, const WorldLayout* world) {
    auto plan = std::make_shared<LevelPlan>();
    std::string error = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& f) {
        f.OnlyKnown({"mode", "levels"});
        const std::string mode = f.Choice("mode", kModes);
        // The index counts from 0 and modes from 1, so "Crash_Sim" gives 1 + 1 = 2.
        plan->mode = f.ChoiceIndex("mode", kModes, 0) + 1;
        // The limit of 3 * 10 = 30 is only a coarse bound; the exact number for the mode is tested
        // just below.
        auto levels = f.Objects("levels", 0, kModes.size() * 10);
        const std::size_t wanted = static_cast<std::size_t>(LevelCount(plan->mode));
        if (levels.size() != wanted)
            f.Fail("levels", fmt::format("expected {} level{} for {}, got {}", wanted, wanted == 1 ? "" : "s", mode,
                                         levels.size()));
        WorldCheck check(world);
        // The list gets its full size first because each level is then written by its index.
        plan->levels.resize(levels.size());
        f.Each(levels.size(), [&](std::size_t i) { ReadLevel(levels[i], check, plan->levels[i]); });
    });
    if (!error.empty()) return {nullptr, std::move(error)};
    return {std::move(plan), {}};
}

// A number outside 1..3 still gives a printable word, such as "Mode7", so messages can name it.
std::string LevelLoader::ModeWord(int mode) {
    return mode >= 1 && mode <= static_cast<int>(kModes.size()) ? kModes[static_cast<std::size_t>(mode - 1)]
                                                                 : fmt::format("Mode{}", mode);
}

// Any mode other than 2 or 3 gets the first mode's file. Load(7) therefore reads flight_sim.json,
// finds mode 1 in it and fails with a message that expected "Mode7".
std::string LevelLoader::FileName(int mode) {
    switch (mode) {
        case 2: return "crash_sim.json";
        case 3: return "free_mode.json";
        default: return "flight_sim.json";
    }
}

LevelLoader::Result LevelLoader::Load(const DataDir& data, int mode, const WorldLayout* world) {
    std::string text, file, error;
    if (!data.Read("levels/" + FileName(mode), text, file, error)) return {nullptr, std::move(error)};
    Result r = Parse(text, file, world);
    // Runs only on a plan that parsed, so an earlier error is kept. The message is built from the
    // plan before the assignment replaces it.
    if (r && r.plan->mode != mode)
        r = {nullptr, fmt::format("{}: mode: expected \"{}\" (the file of that mode), got \"{}\"", file,
                                  ModeWord(mode), ModeWord(r.plan->mode))};
    return r;
}

}  // namespace sky
