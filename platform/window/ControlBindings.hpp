#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.hpp"

namespace sky {

// PadButton and PadAxis come with the engine's input (Input.hpp).

std::string_view PadButtonName(PadButton b);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadAxisName(PadAxis a);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

// A named virtual button of the game: held while any of its keys or pad
// buttons is held.
struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<PadButton> pad;
};

// A pad axis feeding a virtual axis, optionally with its sign flipped
// ("-LeftTrigger" pulls the throttle down).
struct PadAxisSource {
    PadAxis axis = PadAxis::LeftX;
    bool negate = false;
    bool operator==(const PadAxisSource&) const = default;
};

// A named virtual axis: +1 while a positive key is held, -1 for a negative
// one (both cancel), plus the bound pad axes; the sum is clamped to -1..1.
struct AxisBinding {
    std::string name;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    std::vector<PadAxisSource> pad;
};

// A pad button that acts as a keyboard key (the pad's Back button is the
// phone's Back key).
struct PadKeyBinding {
    PadButton button = PadButton::Back;
    KeyCode key = KeyCode::Escape;
};

// Which keys and pad controls drive the game's virtual buttons and axes, as
// kept in controls.json.
struct ControlBindings {
    // Flips "Vertical" for keys and pads alike (pull back to dive).
    bool invertPitch = false;
    // Stick (and trigger) travel that still counts as centred, 0..0.9.
    float deadZone = 0.2f;
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    std::vector<PadKeyBinding> padKeys;

    // The virtual names the game reads.
    static const std::vector<std::string>& ButtonNames();  // TurnOn, LandingGear, Brake, 2x, TurnLeft, TurnRight, Land
    static const std::vector<std::string>& AxisNames();    // Horizontal, Vertical, Throttle

    static ControlBindings Defaults();

    const ButtonBinding* FindButton(std::string_view name) const;
    const AxisBinding* FindAxis(std::string_view name) const;

    // Reads the JSON text of a controls file over the defaults: what the
    // file leaves out keeps its default. On any fault nothing is applied,
    // `error` names the field and what is wrong, and the defaults come back.
    // `fileName` is how the message names the file.
    static ControlBindings Parse(std::string_view text, std::string* error,
                                 const std::string& fileName = "controls.json");
    std::string ToJson() const;

    struct LoadResult;
    // Reads `file`; writes the defaults there when it does not exist yet.
    // A broken file is left as it is: one warning names the file and the
    // field, and the defaults are used.
    static LoadResult Load(const std::filesystem::path& file);
};

struct ControlBindings::LoadResult {
    ControlBindings bindings;
    bool createdDefaults = false;  // the file did not exist and was written
    std::string error;             // non-empty when the file was ignored
};

}  // namespace sky
