// The interface commands: a click, a slider move or a drag goes through the
// pointer queue and the event system exactly as a player's finger would, so
// blocking panels and non-interactable widgets behave as they do in play.
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string_view>
#include <utility>

#include "driver/Command.hpp"
#include "driver/Context.hpp"
#include "driver/detail/Registration.hpp"
#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransformUtility.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace sky::driver::detail {
namespace {

// The one pointer id that taps and drags here use, so a Down and its Up belong to the same
// pointer.
constexpr int kMouse = 0;
// With 4 steps the pointer stops at 25, 50, 75 and 100 percent of the way.
constexpr int kDragSteps = 4;

// For messages only: (12.6, 40.2) prints as (13, 40), while the queued events keep the exact
// position.
std::string Point(Vector2 p) { return fmt::format("({:.0f}, {:.0f})", p.x, p.y); }

// Where the widget sits on screen; an error when it has no laid-out rectangle.
bool CentreOf(Context& ctx, const Entity& e, Vector2& point) {
    // `point` is for use only after true; on false the error is already reported and the caller
    // just returns.
    if (RectTransformUtility::ScreenCenterOf(&e, point)) return true;
    ctx.Error(fmt::format("\"{}\" has no rectangle on a canvas, so it cannot be pointed at", e.Path()));
    return false;
}

// A hint for the script's author when the pointer will not reach the widget:
// the command still goes ahead, as a player's tap would.
void NoteCover(Context& ctx, const Entity& widget, Vector2 point) {
    // Asked before the raycast, which would otherwise blame whatever lies behind an inactive
    // widget.
    if (!widget.activeInHierarchy()) {
        ctx.out() << fmt::format("note: \"{}\" is inactive, so the pointer at {} cannot reach it\n", widget.Path(),
                                 Point(point));
        return;
    }
    // A hit on something below the widget, such as a button's label, counts as reaching it and
    // gives no note.
    Entity* top = EventSystem::Current().Raycast(point);
    if (!top)
        ctx.out() << fmt::format("note: nothing at {} takes the pointer (\"{}\" is no raycast target)\n", Point(point),
                                 widget.Path());
    else if (!top->IsChildOf(widget))
        ctx.out() << fmt::format("note: the pointer at {} lands on \"{}\", which covers \"{}\"\n", Point(point),
                                 top->Path(), widget.Path());
}

// Both events are queued before the single frame runs, so press and release are handled within it.
// The point decides what is hit; no widget is passed on.
void Tap(Context& ctx, Vector2 point) {
    Input::QueuePointer({PointerPhase::Down, kMouse, point});
    Input::QueuePointer({PointerPhase::Up, kMouse, point});
    ctx.Frame();
}

// The entity's own Text wins over one further down, so a button can be named in a script instead
// of its label.
const Text* LabelOf(const Entity& e) {
    if (const Text* t = e.GetComponent<Text>()) return t;
    return e.GetComponentInChildren<Text>(true);
}

// The keys a player moves the focus with, by the word a script uses.
constexpr std::array<std::pair<std::string_view, KeyCode>, 6> kNavKeys = {{
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"press", KeyCode::Return},
    {"back", KeyCode::Escape},
}};

// The size is written out, so a new button needs a larger number too. A size larger than the list
// would leave entries with an empty name, which an empty word would match.
constexpr std::array<std::pair<std::string_view, PadButton>, 10> kPadButtons = {{
    {"A", PadButton::A},
    {"B", PadButton::B},
    {"X", PadButton::X},
    {"Y", PadButton::Y},
    {"Start", PadButton::Start},
    {"Back", PadButton::Back},
    {"DPadUp", PadButton::DPadUp},
    {"DPadDown", PadButton::DPadDown},
    {"DPadLeft", PadButton::DPadLeft},
    {"DPadRight", PadButton::DPadRight},
}};

// Null when the word is unknown; the match is exact, so "a" does not find "A".
template <class T, std::size_t N>
const T* Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view word) {
    // Bound by reference on purpose: the address returned must point into the table, not into a
    // loop copy that is gone afterwards.
    for (const auto& [name, value] : table)
        if (name == word) return &value;
    return nullptr;
}

// Joins the names for an error message, with no bar before the first: the key table gives
// up|down|left|right|press|back.
template <class T, std::size_t N>
std::string Words(const std::array<std::pair<std::string_view, T>, N>& table) {
    std::string out;
    for (const auto& [name, value] : table) out += (out.empty() ? "" : "|") + std::string(name);
    return out;
}

// Brings its own quotes, so callers put it into a message bare. It names the focus even while that
// is hidden.
std::string FocusedPath() {
    const Selectable* f = EventSystem::Current().focused();
    return f ? "\"" + f->entity().Path() + "\"" : "nothing";
}

}  // namespace

// Commands given in braces end with an argument check that returns an empty string to accept or a
// message to refuse. In the handlers, Error reports a command that cannot apply, such as a missing
// component, and Fail a game state other than the one asked for.
void RegisterUiCommands() {
    Register({"focus", {Arg::Word}, 1, "focus PATH  (the key and pad focus on a button or slider, shown)",
              [](Context& ctx, const Args& a) {
                  Entity* e = ctx.Resolve(a[0]);
                  if (!e) return;
                  Selectable* s = e->GetComponent<Selectable>();
                  if (!s) {
                      ctx.Error(fmt::format("\"{}\" has no button, slider or scrollbar to focus", e->Path()));
                      return;
                  }
                  // Filled in by SetFocus when it refuses, and used only then. No frame is run
                  // here.
                  std::string why;
                  if (!EventSystem::Current().SetFocus(s, &why))
                      ctx.Fail(fmt::format("\"{}\" cannot take the focus: {}", e->Path(), why));
              },
              {}});

    Register({"nav", {Arg::Word}, 1, "nav up|down|left|right|press|back  (that key down and up; runs that frame)",
              [](Context& ctx, const Args& a) {
                  // Dereferenced without a test, which holds only for words in the table; the
                  // check below refuses the others. Keep both on the same table.
                  const KeyCode k = *Lookup(kNavKeys, a[0]);
                  // Down and up go in together, so the key is not left held after the frame.
                  Input::QueueKey(k, true);
                  Input::QueueKey(k, false);
                  ctx.Frame();
              },
              [](const Args& a) {
                  return Lookup(kNavKeys, a[0]) ? std::string()
                                                : fmt::format("nav takes {}, got \"{}\"", Words(kNavKeys), a[0]);
              }});

    Register({"pad", {Arg::Word}, 1,
              "pad BUTTON  (a gamepad button down and up: A, B, Start, DPadUp…; runs that frame, and one more after B)",
              [](Context& ctx, const Args& a) {
                  // As with nav, the check below is what keeps this lookup from being null.
                  const PadButton b = *Lookup(kPadButtons, a[0]);
                  Input::QueuePadButton(b, true);
                  Input::QueuePadButton(b, false);
                  // A false result ends the command here, without the extra frame for B.
                  if (!ctx.Frame()) return;
                  // B says Back as the Escape key, which the game reads a frame later.
                  if (b == PadButton::B) ctx.Frame();
              },
              [](const Args& a) {
                  return Lookup(kPadButtons, a[0])
                             ? std::string()
                             : fmt::format("pad takes {}, got \"{}\"", Words(kPadButtons), a[0]);
              }});

    Register("expect-no-focus", {}, "expect-no-focus  (no focus shows: nothing has it, or the mouse or flight hid it)",
             [](Context& ctx, const Args&) {
                 // Only visibility counts: a widget may still hold a hidden focus and this passes.
                 if (EventSystem::Current().focusVisible()) ctx.Fail("the focus shows on " + FocusedPath());
             });

    Register("expect-focus", {Arg::Word}, "expect-focus PATH  (the widget that has the key and pad focus)",
             [](Context& ctx, const Args& a) {
                 Entity* e = ctx.Resolve(a[0]);
                 if (!e) return;
                 const Selectable* f = EventSystem::Current().focused();
                 // Compares entities by address, so another widget with the same name does not
                 // pass. The right widget with a hidden focus still fails, with a message of its
                 // own.
                 if (f && &f->entity() == e) {
                     if (!EventSystem::Current().focusVisible())
                         ctx.Fail("it has the focus, but the focus is hidden (the mouse was used since, or the flight screen is back)");
                     return;
                 }
                 // Stays empty when the entity has no Selectable or no reason is given; the
                 // message then ends after saying where the focus is.
                 std::string why;
                 if (const Selectable* s = e->GetComponent<Selectable>()) why = EventSystem::Current().WhyNotFocusable(*s);
                 ctx.Fail(fmt::format("the focus is on {}{}", FocusedPath(), why.empty() ? "" : "; \"" + e->Path() +
                                                                                                    "\" could not take it: " + why));
             });

    Register("click", {Arg::Word}, "click PATH  (pointer down and up at its centre; runs that frame)",
             [](Context& ctx, const Args& a) {
                 Entity* e = ctx.Resolve(a[0]);
                 Vector2 p;
                 // The null test must come first, since CentreOf takes the entity by reference.
                 if (!e || !CentreOf(ctx, *e, p)) return;
                 // Noted before the tap, because the frame that Tap runs may change what lies
                 // under the point.
                 NoteCover(ctx, *e, p);
                 Tap(ctx, p);
             });

    Register("slider", {Arg::Word, Arg::Number}, "slider PATH VALUE  (a tap on the slide area where VALUE lies)",
             [](Context& ctx, const Args& a) {
                 Entity* e = ctx.Resolve(a[0]);
                 if (!e) return;
                 Slider* s = e->GetComponent<Slider>();
                 if (!s) {
                     ctx.Error(fmt::format("\"{}\" has no Slider", e->Path()));
                     return;
                 }
                 double v = a.Number(1);
                 // Ordered here because a slider may run backwards: from 10 to 0 gives lo 0 and hi
                 // 10, so 4 is accepted.
                 double lo = std::fmin(s->minValue, s->maxValue), hi = std::fmax(s->minValue, s->maxValue);
                 // The small margin lets a value at the very end through despite rounding:
                 // 1.0000005 is accepted when the maximum is 1.
                 if (v < lo - 1e-6 || v > hi + 1e-6) {
                     ctx.Error(fmt::format("the slider goes from {} to {}", s->minValue, s->maxValue));
                     return;
                 }
                 // The slider turns the value into a place on screen, and the tap there has to do
                 // the rest. The note is about this point too, not the widget's centre.
                 Vector2 p = s->ScreenPointForValue(static_cast<float>(v));
                 NoteCover(ctx, *e, p);
                 Tap(ctx, p);
             });

    Register("drag", {Arg::Word, Arg::Number, Arg::Number},
             "drag PATH DX DY  (from its centre by DX, DY screen pixels, y up; over several frames)",
             [](Context& ctx, const Args& a) {
                 Entity* e = ctx.Resolve(a[0]);
                 Vector2 start;
                 if (!e || !CentreOf(ctx, *e, start)) return;
                 NoteCover(ctx, *e, start);
                 Vector2 d{static_cast<float>(a.Number(1)), static_cast<float>(a.Number(2))};
                 // The press gets a frame of its own, so it is handled at the start point before
                 // any movement arrives.
                 Input::QueuePointer({PointerPhase::Down, kMouse, start});
                 if (!ctx.Frame()) return;
                 for (int i = 1; i <= kDragSteps; ++i) {
                     // The cast matters: in whole numbers 1 / 4 is 0 and the first three moves
                     // would stay at the start. From x = 100 with DX = 80 the moves go to 120,
                     // 140, 160 and 180.
                     Input::QueuePointer({PointerPhase::Move, kMouse, start + d * (static_cast<float>(i) / kDragSteps)});
                     if (!ctx.Frame()) return;
                 }
                 // Released exactly where the last move ended, so letting go adds no movement. A
                 // full drag takes six frames: press, four moves, release.
                 Input::QueuePointer({PointerPhase::Up, kMouse, start + d});
                 ctx.Frame();
             });

    Register("expect-text", {Arg::Word, Arg::Text}, "expect-text PATH TEXT  (the label as shown)",
             [](Context& ctx, const Args& a) {
                 Entity* e = ctx.Resolve(a[0]);
                 if (!e) return;
                 const Text* t = LabelOf(*e);
                 if (!t) {
                     ctx.Error(fmt::format("\"{}\" has no Text, nor has any entity below it", e->Path()));
                     return;
                 }
                 // An exact comparison with the displayed text, spaces and case included.
                 if (t->displayText() == a[1]) return;
                 // Names the entity that holds the label when it is not the one in the script, so
                 // the author can see which text was compared.
                 std::string where = &t->entity() == e ? "" : fmt::format(" (on \"{}\")", t->entity().Path());
                 ctx.Fail(fmt::format("the text is \"{}\"{}", t->displayText(), where));
             });

    // One body for both commands, with the wanted answer captured by value as the handler outlives
    // this call.
    auto interactable = [](bool wanted) {
        return [wanted](Context& ctx, const Args& a) {
            Entity* e = ctx.Resolve(a[0]);
            if (!e) return;
            const Selectable* s = e->GetComponent<Selectable>();
            if (!s) {
                ctx.Error(fmt::format("\"{}\" has no button, slider or scrollbar", e->Path()));
                return;
            }
            // IsInteractable is the overall answer, while the `interactable` field used below is
            // only the widget's own flag. Own flag on but answer no therefore points to a canvas
            // group above.
            bool is = s->IsInteractable();
            if (is == wanted) return;
            if (is)
                ctx.Fail("it is interactable");
            else
                ctx.Fail(s->interactable ? "it is not interactable: a canvas group above it turns it off"
                                         : "it is not interactable: its own interactable flag is off");
        };
    };
    Register("expect-interactable", {Arg::Word}, "expect-interactable PATH", interactable(true));
    Register("expect-not-interactable", {Arg::Word}, "expect-not-interactable PATH", interactable(false));
}

}  // namespace sky::driver::detail
