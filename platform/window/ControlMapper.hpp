#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/input/Input.hpp"
#include "engine/math/Vector2.hpp"
#include "platform/window/ControlBindings.hpp"

namespace sky {

// Turns what the keyboard and the gamepads do into the game's input: keys
// reach Input as they are, and the bindings drive the control keys (which
// the HUD turns into a finger on their on-screen control) and the axes it
// reads. Plain code, so the SDL event pump only translates
// events and every rule here is testable without a window.
class ControlMapper {
public:
    explicit ControlMapper(ControlBindings bindings = ControlBindings::Defaults());

    void SetBindings(ControlBindings bindings);
    const ControlBindings& bindings() const { return bindings_; }

    // Feeding side. Repeats of a held key are ignored.
    void KeyChanged(KeyCode key, bool down);
    void PadAdded(int pad);
    void PadButtonChanged(int pad, PadButton button, bool down);
    // Sticks -1..1 (up and right positive), triggers 0..1, before the dead zone.
    void PadAxisChanged(int pad, PadAxis axis, float value);
    // A pad that was unplugged lets go of everything it held.
    void PadRemoved(int pad);
    // Everything up and centred, as when the window loses focus.
    void ReleaseAll();

    // Brings the control keys and axes in line with the held state;
    // called once per frame before the engine frame. Only changes are
    // written, so on-screen controls feeding the same names are not
    // overwritten every frame.
    void Apply();

    // What the bindings make of the current state (dead zone and invert applied).
    bool ButtonHeld(std::string_view name) const;
    float AxisValue(std::string_view name) const;
    int padCount() const { return static_cast<int>(pads_.size()); }

    // A stick past the radial dead zone, rescaled so travel starts at 0 at
    // its edge and still reaches 1.
    static Vector2 ApplyDeadZone(Vector2 stick, float deadZone);
    static float ApplyDeadZone(float trigger, float deadZone);

private:
    struct Pad {
        std::array<bool, static_cast<int>(PadButton::Count)> buttons{};
        std::array<float, static_cast<int>(PadAxis::Count)> axes{};
    };
    static constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

    bool KeyHeld(KeyCode k) const { return effective_[static_cast<int>(k)]; }
    bool PadButtonHeld(PadButton b) const;
    float PadAxisValue(const Pad& pad, PadAxis axis) const;
    void RefreshKeys();
    // The pads as the engine's input sees them (for the menus): buttons
    // queued on change, axes written with the dead zone applied.
    void RefreshPadButtons();
    void WritePadAxes();
    void WriteAxis(const std::string& name, float value);

    ControlBindings bindings_;
    std::array<bool, kKeyCount> keyboard_{};
    std::array<bool, kKeyCount> effective_{};  // keyboard or a pad button bound to the key
    std::map<int, Pad> pads_;
    std::unordered_map<std::string, bool> buttonsWritten_;
    // Buttons that were held at some moment since the last Apply: a tap that
    // goes down and up between two frames still presses its button once.
    std::unordered_map<std::string, bool> heldSinceApply_;
    std::unordered_map<std::string, float> axesWritten_;
    std::unordered_map<std::string, float> drivesWritten_;
    std::array<bool, static_cast<int>(PadButton::Count)> padButtonsWritten_{};
    std::array<float, static_cast<int>(PadAxis::Count)> padAxesWritten_{};
};

}  // namespace sky
