/*
 * Collects key, pad and pointer input in queues and turns it into per-frame state that game code
 * polls. The Queue functions only append; BeginFrame drains the queues, so held buttons, edges,
 * events and the mouse position change there, and it must run once per frame before the queries.
 * SetPadAxis and SetAxisDrive skip the queues and take effect at once. Everything lives in the
 * single InputState behind State(), which Reset replaces whole.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/ClassState.hpp"

namespace sky {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

struct KeyEvent {
    KeyCode key;
    bool down;
};

struct InputState {
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    std::vector<KeyEvent> keyQueue;

    std::array<bool, kPadButtonCount> padHeld{};
    std::array<bool, kPadButtonCount> padDown{};
    std::array<bool, kPadButtonCount> padUp{};
    std::vector<std::pair<PadButton, bool>> padQueue;
    std::array<float, kPadAxisCount> padAxes{};

    // Filled between frames, then swapped into events by BeginFrame.
    std::vector<PointerEvent> pointerQueue;
    std::vector<PointerEvent> events;
    std::vector<Pointer> pointers;
    Vector2 mouse;

    // Keyed by axis name; a value stays in force until it is set again or Reset runs.
    std::unordered_map<std::string, float> drives;
};

// Built on the first call, so code that runs during static initialisation can use it.
InputState& State() {
    static InputState s;
    return s;
}

int Index(KeyCode k) { return static_cast<int>(k); }
// None is refused here, so it is never queued and reads as not held; the pad version accepts index
// 0.
bool Valid(KeyCode k) { return Index(k) > Index(KeyCode::None) && Index(k) < kKeyCount; }
int Index(PadButton b) { return static_cast<int>(b); }
bool Valid(PadButton b) { return Index(b) >= 0 && Index(b) < kPadButtonCount; }

// Indexed by the KeyCode value, so the order here must match the enum; a key added to one needs
// its name at the same place in the other.
const std::array<const char*, kKeyCount>& Names() {
    static const std::array<const char*, kKeyCount> names = {
        "None", "Escape", "Space", "Return", "Tab", "Backspace", "Delete",
        "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
        "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "PageUp", "PageDown", "Home", "End",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
        "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    };
    return names;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Two keys on one side count once and opposite sides cancel, so the result is -1, 0 or 1.
float KeyAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    const auto& held = State().held;
    float v = 0;
    if (held[Index(posA)] || held[Index(posB)]) v += 1;
    if (held[Index(negA)] || held[Index(negB)]) v -= 1;
    return v;
}

}  // namespace

bool Input::GetKey(KeyCode k) { return Valid(k) && State().held[Index(k)]; }
bool Input::GetKeyDown(KeyCode k) { return Valid(k) && State().down[Index(k)]; }
bool Input::GetKeyUp(KeyCode k) { return Valid(k) && State().up[Index(k)]; }

// Names match exactly, case included. Any other name gives 0 even if a drive was set for it.
float Input::GetAxis(std::string_view name) {
    float keys = 0;
    if (name == "Horizontal")
        keys = KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    else if (name == "Vertical")
        keys = KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    else
        return 0;
    float drive = 0;
    auto& drives = State().drives;
    if (auto it = drives.find(std::string(name)); it != drives.end()) drive = it->second;
    // A held right key with a drive of 0.5 gives 1, not 1.5; a held left key with the same drive
    // gives -0.5.
    return std::clamp(keys + drive, -1.0f, 1.0f);
}

bool Input::GetPadButton(PadButton b) { return Valid(b) && State().padHeld[Index(b)]; }
bool Input::GetPadButtonDown(PadButton b) { return Valid(b) && State().padDown[Index(b)]; }
bool Input::GetPadButtonUp(PadButton b) { return Valid(b) && State().padUp[Index(b)]; }

float Input::GetPadAxis(PadAxis a) {
    auto i = static_cast<int>(a);
    return i >= 0 && i < kPadAxisCount ? State().padAxes[static_cast<std::size_t>(i)] : 0.0f;
}

void Input::QueuePadButton(PadButton b, bool down) {
    if (Valid(b)) State().padQueue.emplace_back(b, down);
}

void Input::SetPadAxis(PadAxis a, float value) {
    auto i = static_cast<int>(a);
    if (i < 0 || i >= kPadAxisCount) return;
    // clamp lets NaN through, so non-finite values are turned into 0 instead.
    State().padAxes[static_cast<std::size_t>(i)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

const std::vector<Pointer>& Input::pointers() { return State().pointers; }
const std::vector<PointerEvent>& Input::events() { return State().events; }
Vector2 Input::mousePosition() { return State().mouse; }

void Input::QueueKey(KeyCode k, bool down) {
    if (Valid(k)) State().keyQueue.push_back({k, down});
}

void Input::QueuePointer(PointerEvent e) { State().pointerQueue.push_back(e); }

void Input::SetAxisDrive(std::string_view name, float value) {
    State().drives[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

KeyCode Input::KeyFromName(std::string_view name) {
    // Built once, with lower-case keys to match the lowered lookup. Index 0 is skipped because
    // None is already the answer for an unknown name.
    static const std::unordered_map<std::string, KeyCode> table = [] {
        std::unordered_map<std::string, KeyCode> t;
        const auto& names = Names();
        for (int i = 1; i < kKeyCount; ++i) t[Lower(names[i])] = static_cast<KeyCode>(i);
        // Maps the text 7 to Alpha7, which relies on Alpha0 to Alpha9 being consecutive in the
        // enum.
        for (int i = 0; i <= 9; ++i)
            t[std::to_string(i)] = static_cast<KeyCode>(Index(KeyCode::Alpha0) + i);
        t["back"] = KeyCode::Escape;
        t["esc"] = KeyCode::Escape;
        t["enter"] = KeyCode::Return;
        t["up"] = KeyCode::UpArrow;
        t["down"] = KeyCode::DownArrow;
        t["left"] = KeyCode::LeftArrow;
        t["right"] = KeyCode::RightArrow;
        t["shift"] = KeyCode::LeftShift;
        t["ctrl"] = KeyCode::LeftControl;
        t["control"] = KeyCode::LeftControl;
        t["alt"] = KeyCode::LeftAlt;
        return t;
    }();
    auto it = table.find(Lower(name));
    return it == table.end() ? KeyCode::None : it->second;
}

std::string Input::NameOf(KeyCode k) {
    int i = Index(k);
    return i >= 0 && i < kKeyCount ? Names()[i] : "None";
}

void Input::BeginFrame() {
    InputState& s = State();
    // Edges last one frame, so the old ones go before new events are applied.
    s.down.fill(false);
    s.up.fill(false);
    // Applied in order, so a press and its release queued together give both
    // edges this frame and leave the key up.
    for (const KeyEvent& e : s.keyQueue) {
        int i = Index(e.key);
        // Only a change of state makes an edge, so a repeated down event for a held key is
        // ignored.
        if (e.down && !s.held[i]) {
            s.held[i] = true;
            s.down[i] = true;
        } else if (!e.down && s.held[i]) {
            s.held[i] = false;
            s.up[i] = true;
        }
    }
    s.keyQueue.clear();
    s.padDown.fill(false);
    s.padUp.fill(false);
    for (auto [button, down] : s.padQueue) {
        int i = Index(button);
        if (down && !s.padHeld[i]) {
            s.padHeld[i] = true;
            s.padDown[i] = true;
        } else if (!down && s.padHeld[i]) {
            s.padHeld[i] = false;
            s.padUp[i] = true;
        }
    }
    s.padQueue.clear();

    for (Pointer& p : s.pointers) {
        p.delta = {};
        p.pressed = false;
    }
    // Last frame's events move into the queue and are cleared there, so both buffers are reused.
    s.events.swap(s.pointerQueue);
    s.pointerQueue.clear();
    for (const PointerEvent& e : s.events) {
        if (e.id == 0) s.mouse = e.position;
        auto it = std::find_if(s.pointers.begin(), s.pointers.end(), [&](const Pointer& p) { return p.id == e.id; });
        switch (e.phase) {
        case PointerPhase::Down:
            if (it == s.pointers.end()) {
                s.pointers.push_back({e.id, e.position, {}, true});
            } else {
                it->delta += e.position - it->position;
                it->position = e.position;
            }
            break;
        case PointerPhase::Move:
            if (it != s.pointers.end()) {
                // Adds up over the frame: moves from 10 to 14 and then to 20 leave a delta of 10.
                it->delta += e.position - it->position;
                it->position = e.position;
            }
            break;
        case PointerPhase::Up:
            // A pointer pressed and lifted within one frame is gone from pointers() once the loop
            // ends; events() still shows both.
            if (it != s.pointers.end()) s.pointers.erase(it);
            break;
        }
    }
}

void Input::Reset() {
    // Also forgets keys that are physically down: they read as up until a new down event, and a
    // release before that gives no edge.
    State() = InputState{};
}

const ClassState inputState("Input", &Input::Reset);

}  // namespace sky
