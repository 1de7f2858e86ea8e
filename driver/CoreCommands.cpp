// The commands that need only the engine core, input, device and store.
#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "driver/Command.hpp"
#include "driver/Context.hpp"
#include "driver/detail/Registration.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/SettingsStore.hpp"

namespace sky::driver::detail {
namespace {

// The tolerance is relative to b but not below 1e-5: 0.01 for 1000, 0.00001 for 0.5. It absorbs
// the rounding of a stored float against the double read from the script.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::fmax(1.0, std::fabs(b)); }

std::string BuildListNames() {
    std::string out;
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        if (!out.empty()) out += ", ";
        out += SceneManager::NameOf(i);
    }
    return out.empty() ? "none" : out;
}

// On null the error is already set, so the caller just returns.
SettingsStore* Store(Context& ctx) {
    SettingsStore* s = SettingsStore::TryActive();
    if (!s) ctx.Error("no settings store is open");
    return s;
}

// What the store holds under a key, as "int 5", "float 2" or "string \"x\"".
struct StoredValue {
    // The type says which one of the value fields counts; the other two keep their defaults.
    StoreValueType type = StoreValueType::None;
    int i = 0;
    float f = 0;
    std::string s;

    std::string Describe() const {
        switch (type) {
        case StoreValueType::Int: return fmt::format("int {}", i);
        case StoreValueType::Float: return fmt::format("float {}", f);
        case StoreValueType::String: return fmt::format("string \"{}\"", s);
        default: return "no value (the key is not set)";
        }
    }
};

// The type is asked first and just the getter that fits it is called, so a value is not read as
// another type. An absent key gives None.
StoredValue Read(const SettingsStore& store, const std::string& key) {
    StoredValue v;
    v.type = store.TypeOf(key);
    if (v.type == StoreValueType::Int) v.i = store.GetInt(key);
    if (v.type == StoreValueType::Float) v.f = store.GetFloat(key);
    if (v.type == StoreValueType::String) v.s = store.GetString(key);
    return v;
}

// The stored type decides how the script's text is read, so the script does not name it. An int 5
// matches "5" and "5.0", a float is compared with Near, and a string must be identical. An unset
// key matches nothing, not even empty text.
bool Matches(const StoredValue& v, const std::string& expected) {
    double n = 0;
    switch (v.type) {
    case StoreValueType::Int: return ParseNumber(expected, n) && n == v.i;
    case StoreValueType::Float: return ParseNumber(expected, n) && Near(v.f, n);
    case StoreValueType::String: return v.s == expected;
    default: return false;
    }
}

// Why an entity is inactive: its own flag, or the nearest inactive ancestor.
std::string InactiveReason(const Entity& e) {
    // The entity's own flag is tested first, so that reason is given even when a parent is
    // inactive too. The walk then goes upwards and names the nearest inactive ancestor.
    if (!e.activeSelf()) return "its own active flag is off";
    for (const Entity* p = e.parent(); p; p = p->parent())
        if (!p->activeSelf()) return fmt::format("its parent \"{}\" is inactive", p->Path());
    return "inactive";
}

// Prints the entity, its components and then its children, each level two spaces deeper. "inactive
// (parent)" marks an entity whose own flag is on but which is still not active in the hierarchy.
void Dump(std::ostream& out, const Entity& e, int depth) {
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::string state = e.activeInHierarchy() ? "active" : (e.activeSelf() ? "inactive (parent)" : "inactive");
    out << indent << e.name << " [" << state;
    if (e.tag != "Untagged") out << ", tag " << e.tag;
    out << "]\n";
    for (const auto& c : e.components()) {
        out << indent << "  - " << c->TypeName();
        if (!c->enabled()) out << " (disabled)";
        if (std::string info = c->DebugInfo(); !info.empty()) out << ": " << info;
        out << '\n';
    }
    for (const Entity* child : e.children()) Dump(out, *child, depth + 1);
}

// A longer wait is a typo (or 1e308) that would run for ever, not a test.
constexpr double kLongestWait = 24 * 60 * 60;

// Exactly 86400 passes. A negative wait passes too and ends at once, since both wait loops find it
// already over.
std::string CheckWait(const Args& a) {
    const double seconds = a.Number(0);
    if (std::isfinite(seconds) && seconds <= kLongestWait) return {};
    return fmt::format("a wait is at most a day ({} s), got {}", kLongestWait, a[0]);
}

std::string CheckKey(const Args& a) {
    return Input::KeyFromName(a[0]) == KeyCode::None ? fmt::format("unknown key \"{}\"", a[0]) : std::string();
}

}  // namespace

// Checks run when the script is read, so the run functions take a known key name or a value in
// range for granted. Commands that only set input or device state run no frame; the script has to
// step one for the game to see the change.
void RegisterCoreCommands() {
    Register("load", {Arg::Word}, "load SCENE  (a name or build index; runs frames until it is active)",
             [](Context& ctx, const Args& a) {
                 int index = -1;
                 // A whole number is taken as a build index, anything else as a name. Text such as
                 // "2nd" may leave 2 in index, but the failed parse makes the name lookup
                 // overwrite it.
                 if (!ParseInt(a[0], index)) index = SceneManager::BuildIndexOf(a[0]);
                 if (index < 0 || index >= SceneManager::sceneCountInBuildSettings()) {
                     ctx.Error(fmt::format("no scene \"{}\" in the build list ({})", a[0], BuildListNames()));
                     return;
                 }
                 std::string name = SceneManager::NameOf(index);
                 SceneManager::LoadScene(index);
                 // A frame runs before each test, since loading the scene that is already active
                 // would otherwise pass without a frame. The active scene is compared by name.
                 for (int i = 0; i < 10; ++i) {
                     if (!ctx.Frame()) return;
                     if (SceneManager::GetActiveScene().name == name) return;
                 }
                 ctx.Error(fmt::format("scene \"{}\" did not become active within 10 frames (active: \"{}\")", name,
                                       SceneManager::GetActiveScene().name));
             });

    // The result of Frames is dropped: if the game quits midway, the context already holds the
    // error.
    Register("frames", {Arg::Int}, "frames N", [](Context& ctx, const Args& a) { ctx.Frames(a.Int(0)); });
    Register({"wait", {Arg::Number}, 1, "wait SECONDS  (game time, at most a day: 86400)",
              [](Context& ctx, const Args& a) { ctx.GameSeconds(a.Number(0)); }, CheckWait});
    Register({"wait-real", {Arg::Number}, 1, "wait-real SECONDS  (real time, whatever the time scale; at most 86400)",
              [](Context& ctx, const Args& a) { ctx.RealSeconds(a.Number(0)); }, CheckWait});

    Register("press", {Arg::Word}, "press BUTTON  (a virtual button down for one frame; runs that frame)",
             [](Context& ctx, const Args& a) {
                 // Pressed before the frame, so the frame run here is the one that sees the
                 // button.
                 VirtualInput::Press(a[0]);
                 ctx.Frame();
             });
    // Unlike press, this runs no frame, so other commands can be given while the button is down.
    Register("hold", {Arg::Word}, "hold BUTTON  (down from the next frame on)", [](Context&, const Args& a) { VirtualInput::SetButtonDown(a[0]); });
    Register("release", {Arg::Word}, "release BUTTON  (up at the next frame)",
             [](Context&, const Args& a) { VirtualInput::SetButtonUp(a[0]); });
    // Both axes are set together, and no frame runs. The check covers both values before the
    // script starts, with -1 and 1 themselves allowed.
    Command stick{"stick", {Arg::Number, Arg::Number}, 2, "stick X Y  (-1..1, the Horizontal and Vertical axes)",
                  [](Context&, const Args& a) {
                      VirtualInput::SetAxis("Horizontal", static_cast<float>(a.Number(0)));
                      VirtualInput::SetAxis("Vertical", static_cast<float>(a.Number(1)));
                  },
                  [](const Args& a) {
                      for (std::size_t i = 0; i < 2; ++i)
                          if (std::fabs(a.Number(i)) > 1) return fmt::format("stick values go from -1 to 1, got {}", a[i]);
                      return std::string();
                  }};
    Register(std::move(stick));

    Register({"key", {Arg::Word}, 1, "key NAME  (down and up in one frame, which runs: Escape, Back, Space, A, F11…)",
              [](Context& ctx, const Args& a) {
                  KeyCode k = Input::KeyFromName(a[0]);
                  // Both events are queued before the one frame, so the press and the release
                  // arrive in it together. CheckKey has already refused names that give no key.
                  Input::QueueKey(k, true);
                  Input::QueueKey(k, false);
                  ctx.Frame();
              },
              CheckKey});
    Register({"hold-key", {Arg::Word}, 1, "hold-key NAME",
              [](Context&, const Args& a) { Input::QueueKey(Input::KeyFromName(a[0]), true); }, CheckKey});
    Register({"release-key", {Arg::Word}, 1, "release-key NAME",
              [](Context&, const Args& a) { Input::QueueKey(Input::KeyFromName(a[0]), false); }, CheckKey});

    Register({"set-store", {Arg::Word, Arg::Word, Arg::Text}, 3, "set-store KEY int|float|string VALUE",
              [](Context& ctx, const Args& a) {
                  SettingsStore* s = Store(ctx);
                  if (!s) return;
                  // The value was declared as Text, so Int and Number are sound here just because
                  // the check below parsed it for the type given. The last branch can only be
                  // "string", for the same reason.
                  if (a[1] == "int") s->SetInt(a[0], a.Int(2));
                  else if (a[1] == "float") s->SetFloat(a[0], static_cast<float>(a.Number(2)));
                  else s->SetString(a[0], a[2]);
              },
              [](const Args& a) -> std::string {
                  // Only the success of parsing matters; the values are dropped. For int, "2.5" is
                  // refused, and so is a number too large for an int.
                  int i;
                  double d;
                  if (a[1] == "int") return ParseInt(a[2], i) ? "" : fmt::format("\"{}\" is not a whole number", a[2]);
                  if (a[1] == "float") return ParseNumber(a[2], d) ? "" : fmt::format("\"{}\" is not a number", a[2]);
                  if (a[1] == "string") return "";
                  return fmt::format("the type must be int, float or string, got \"{}\"", a[1]);
              }});
    Register("expect-store", {Arg::Word, Arg::Text}, "expect-store KEY VALUE", [](Context& ctx, const Args& a) {
        SettingsStore* s = Store(ctx);
        if (!s) return;
        StoredValue v = Read(*s, a[0]);
        // Describe gives the type along with the value, so a failure shows an int where a string
        // was expected, or that the key is not set.
        if (!Matches(v, a[1])) ctx.Fail(fmt::format("the store holds {}", v.Describe()));
    });
    Register("expect-no-store", {Arg::Word}, "expect-no-store KEY", [](Context& ctx, const Args& a) {
        SettingsStore* s = Store(ctx);
        if (!s) return;
        // Any stored value fails this, whatever its type, and the message shows it.
        if (s->HasKey(a[0])) ctx.Fail(fmt::format("the store holds {}", Read(*s, a[0]).Describe()));
    });

    // Lasts beyond this line: the device stays unreachable until a script says online.
    Register("offline", {}, "offline  (no internet from now on)", [](Context&, const Args&) { Device::SetReachable(false); });
    Register("online", {}, "online", [](Context&, const Args&) { Device::SetReachable(true); });

    Register("expect-active", {Arg::Word}, "expect-active PATH", [](Context& ctx, const Args& a) {
        // For an unknown path Resolve has set the error and e is null, so the test ends without a
        // second message.
        if (Entity* e = ctx.Resolve(a[0]); e && !e->activeInHierarchy())
            ctx.Fail(fmt::format("it is inactive: {}", InactiveReason(*e)));
    });
    Register("expect-inactive", {Arg::Word}, "expect-inactive PATH", [](Context& ctx, const Args& a) {
        // A path that does not exist is an error here, not a pass: the entity must be there and be
        // inactive.
        if (Entity* e = ctx.Resolve(a[0]); e && e->activeInHierarchy()) ctx.Fail("it is active");
    });
    Register("expect-scene", {Arg::Word}, "expect-scene NAME", [](Context& ctx, const Args& a) {
        const Scene& s = SceneManager::GetActiveScene();
        // The name must match exactly, unlike load, which also takes a build index.
        if (s.name != a[0]) ctx.Fail(fmt::format("the active scene is \"{}\" (build index {})", s.name, s.buildIndex));
    });

    Register("expect-log", {Arg::Text}, "expect-log TEXT  (a log line that contains it)",
             [](Context& ctx, const Args& a) {
                 // Searches the lines the log still keeps, for the text as it stands, case
                 // included; a line from before this command counts as well.
                 const auto& lines = Log::Recent();
                 for (const LogLine& l : lines)
                     if (l.text.find(a[0]) != std::string::npos) return;
                 std::string last;
                 // At most the last five lines are shown: with 8 lines the start is 3. The test
                 // keeps the unsigned subtraction from wrapping when there are fewer than five.
                 std::size_t from = lines.size() > 5 ? lines.size() - 5 : 0;
                 for (std::size_t i = from; i < lines.size(); ++i) last += "\n    " + lines[i].text;
                 ctx.Fail(fmt::format("no log line contains it; the last lines are:{}", last.empty() ? " (none)" : last));
             });
    Register("expect-no-log", {Arg::Text}, "expect-no-log TEXT", [](Context& ctx, const Args& a) {
        // Stops at the first line that contains the text and shows that line whole.
        for (const LogLine& l : Log::Recent())
            if (l.text.find(a[0]) != std::string::npos) {
                ctx.Fail(fmt::format("the log has the line \"{}\"", l.text));
                return;
            }
    });
    Register("expect-timescale", {Arg::Number}, "expect-timescale VALUE", [](Context& ctx, const Args& a) {
        double want = a.Number(0);
        // The tolerance follows the wanted value: 0.0001 for 1, 0.00005 for 0.5. For 0 it shrinks
        // to 1e-12, so a very slow game does not pass as a stopped one.
        if (std::fabs(Time::timeScale - want) > 1e-4 * std::fabs(want) + 1e-12)
            ctx.Fail(fmt::format("the time scale is {}", Time::timeScale));
    });

    Register({"dump", {Arg::Word}, 0, "dump [PATH]  (an entity subtree; every loaded root without a path)",
              [](Context& ctx, const Args& a) {
                  // The path is optional, as required is 0. Without one, the roots of the active
                  // scene are printed first and then those of the kept scene, the order used in
                  // the unknown-path message.
                  if (a.has(0)) {
                      if (Entity* e = ctx.Resolve(a[0])) Dump(ctx.out(), *e, 0);
                      return;
                  }
                  Engine& engine = Engine::Current();
                  for (Entity* e : engine.RootsOf(engine.activeScene())) Dump(ctx.out(), *e, 0);
                  for (Entity* e : engine.RootsOf(engine.keptScene())) Dump(ctx.out(), *e, 0);
              },
              {}});
}

}  // namespace sky::driver::detail
