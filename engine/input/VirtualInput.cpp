/*
 * Holds the named buttons, control keys and axes that VirtualInput answers for. Button setters
 * only append to queues; BeginFrame clears the previous frame's edges and drains the queues
 * through Apply, and the getters read the result. Bound keys are polled there from Input, so
 * Input::BeginFrame has to run first. Axis values bypass the queues and are stored directly. All
 * of it lives in the one object behind State, which Reset replaces whole.
 */
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ClassState.hpp"

#include "engine/input/Input.hpp"

namespace sky {
namespace {

// down and up can both be true when a press and a release land in one frame; held then tells which
// came last.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct ButtonEvent {
    std::string name;
    bool down;
    bool tap;  // release it at the following frame start
};

using Buttons = std::unordered_map<std::string, ButtonState>;

struct VirtualState {
    Buttons buttons;
    Buttons controlKeys;
    std::vector<ButtonEvent> controlKeyQueue;
    std::vector<ButtonEvent> queue;
    std::vector<ButtonEvent> tapReleases;
    std::unordered_map<std::string, float> axes;
    std::vector<std::pair<KeyCode, std::string>> keys;
};

// A function-local static is built on the first call, so code that runs during static
// initialisation can already use it.
VirtualState& State() {
    static VirtualState s;
    return s;
}

// Looks up without inserting, so querying an unknown name reads as not held and adds no entry.
const ButtonState* Find(const Buttons& b, std::string_view name) {
    auto it = b.find(std::string(name));
    return it == b.end() ? nullptr : &it->second;
}
const ButtonState* Find(std::string_view name) { return Find(State().buttons, name); }

// A repeated press or release changes nothing, so an edge is set only when held really flips.
void Apply(Buttons& buttons, const std::string& name, bool down) {
    ButtonState& b = buttons[name];
    if (down && !b.held) {
        b.held = true;
        b.down = true;
    } else if (!down && b.held) {
        b.held = false;
        b.up = true;
    }
}

}  // namespace

bool VirtualInput::GetButton(std::string_view name) {
    const ButtonState* b = Find(name);
    return b && b->held;
}

bool VirtualInput::GetButtonDown(std::string_view name) {
    const ButtonState* b = Find(name);
    return b && b->down;
}

bool VirtualInput::GetButtonUp(std::string_view name) {
    const ButtonState* b = Find(name);
    return b && b->up;
}

float VirtualInput::GetAxis(std::string_view name) {
    // A name that was never set contributes 0. The clamp limits the sum: a stored 0.7 plus a key
    // axis of 1 gives 1.
    float v = 0;
    auto& axes = State().axes;
    if (auto it = axes.find(std::string(name)); it != axes.end()) v = it->second;
    // The keyboard and a gamepad stick steer too, as on the desktop a player expects.
    return std::clamp(v + Input::GetAxis(name), -1.0f, 1.0f);
}

void VirtualInput::SetButtonDown(std::string_view name) { State().queue.push_back({std::string(name), true, false}); }
void VirtualInput::SetButtonUp(std::string_view name) { State().queue.push_back({std::string(name), false, false}); }
void VirtualInput::Press(std::string_view name) { State().queue.push_back({std::string(name), true, true}); }

void VirtualInput::SetControlKeyDown(std::string_view name) {
    State().controlKeyQueue.push_back({std::string(name), true, false});
}
void VirtualInput::SetControlKeyUp(std::string_view name) {
    State().controlKeyQueue.push_back({std::string(name), false, false});
}

bool VirtualInput::GetControlKey(std::string_view name) {
    const ButtonState* b = Find(State().controlKeys, name);
    return b && b->held;
}

bool VirtualInput::GetControlKeyDown(std::string_view name) {
    const ButtonState* b = Find(State().controlKeys, name);
    return b && b->down;
}

bool VirtualInput::GetControlKeyUp(std::string_view name) {
    const ButtonState* b = Find(State().controlKeys, name);
    return b && b->up;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    State().axes[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

void VirtualInput::BindKey(KeyCode key, std::string_view name) {
    auto& keys = State().keys;
    // Binding the same pair twice is a no-op, but one key may drive several buttons.
    for (auto& [k, n] : keys)
        if (k == key && n == name) return;
    keys.emplace_back(key, std::string(name));
}

void VirtualInput::BeginFrame() {
    VirtualState& s = State();
    for (auto& [name, b] : s.buttons) b.down = b.up = false;
    for (auto& [name, b] : s.controlKeys) b.down = b.up = false;
    for (const ButtonEvent& e : s.controlKeyQueue) Apply(s.controlKeys, e.name, e.down);
    s.controlKeyQueue.clear();

    std::vector<ButtonEvent> events;
    // Releases owed by last frame's taps go ahead of new events, so pressing again at once still
    // gives a fresh down edge. The swap also leaves tapReleases empty for the loop below to
    // refill.
    events.swap(s.tapReleases);
    events.insert(events.end(), std::make_move_iterator(s.queue.begin()), std::make_move_iterator(s.queue.end()));
    s.queue.clear();
    for (ButtonEvent& e : events) {
        Apply(s.buttons, e.name, e.down);
        // The name is moved only after Apply has used it. A Press queued before frame 5 is down in
        // frame 5 and up in frame 6.
        if (e.tap) s.tapReleases.push_back({std::move(e.name), false, false});
    }
    for (const auto& [key, name] : s.keys) {
        // Press is checked before release, so a key tapped within one frame sets both edges and
        // leaves the button released.
        if (Input::GetKeyDown(key)) Apply(s.buttons, name, true);
        if (Input::GetKeyUp(key)) Apply(s.buttons, name, false);
    }
}

// Key bindings and events still queued are dropped too, so BindKey must be called again
// afterwards.
void VirtualInput::Reset() { State() = VirtualState{}; }

const ClassState virtualInputState("VirtualInput", &VirtualInput::Reset);

}  // namespace sky
