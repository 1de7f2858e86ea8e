/*
 * Keyboard and gamepad events update the held state at once and queue the resulting key and pad
 * button changes to Input, while control keys and axes wait for Apply. The feeding methods store
 * the raw state first and then call RefreshKeys, which merges keyboard_ with the bound pad buttons
 * into effective_ and notes control buttons held in passing. Stick and trigger values are just
 * stored until Apply reads them through the dead zone. Each output has a record of what was last
 * written, so an unchanged value is not sent again and two sources holding one key count as one
 * press.
 */
#include "platform/window/ControlMapper.hpp"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

int Index(KeyCode k) { return static_cast<int>(k); }

// The part of Input::GetAxis that Input itself takes from the arrow keys and
// WASD. The mapper owns the whole axis, so it drives only the difference.
float BuiltInKeyAxis(std::string_view name, const std::array<bool, static_cast<int>(KeyCode::Count)>& held) {
    auto h = [&](KeyCode k) { return held[Index(k)]; };
    float v = 0;
    if (name == "Horizontal") {
        // An arrow and its letter count once: Right and D together give 1, and adding Left brings
        // the axis back to 0.
        if (h(KeyCode::RightArrow) || h(KeyCode::D)) v += 1;
        if (h(KeyCode::LeftArrow) || h(KeyCode::A)) v -= 1;
    } else if (name == "Vertical") {
        if (h(KeyCode::UpArrow) || h(KeyCode::W)) v += 1;
        if (h(KeyCode::DownArrow) || h(KeyCode::S)) v -= 1;
    }
    return v;
}

// Has to name the same axes as BuiltInKeyAxis. An axis missing here would be written whole on top
// of what Input adds from the keys.
bool HasBuiltInKeys(std::string_view name) { return name == "Horizontal" || name == "Vertical"; }

}  // namespace

ControlMapper::ControlMapper(ControlBindings bindings) : bindings_(std::move(bindings)) {}

void ControlMapper::SetBindings(ControlBindings bindings) {
    bindings_ = std::move(bindings);
    // A pad button already held may stand for another key under the new bindings, so the merged
    // keys are worked out again now.
    RefreshKeys();
}

void ControlMapper::KeyChanged(KeyCode key, bool down) {
    int i = Index(key);
    // Index 0 is refused here and skipped in RefreshKeys, so it is not queued as a key.
    if (i <= 0 || i >= kKeyCount || keyboard_[i] == down) return;
    keyboard_[i] = down;
    RefreshKeys();
}

void ControlMapper::PadAdded(int pad) { pads_.try_emplace(pad); }

void ControlMapper::PadButtonChanged(int pad, PadButton button, bool down) {
    auto b = static_cast<int>(button);
    if (b < 0 || b >= static_cast<int>(PadButton::Count)) return;
    pads_[pad].buttons[b] = down;
    RefreshKeys();
    RefreshPadButtons();
}

void ControlMapper::PadAxisChanged(int pad, PadAxis axis, float value) {
    auto a = static_cast<int>(axis);
    if (a < 0 || a >= static_cast<int>(PadAxis::Count)) return;
    // Clamping would let a NaN through, so a value that is not finite counts as centred.
    pads_[pad].axes[a] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void ControlMapper::PadRemoved(int pad) {
    pads_.erase(pad);
    RefreshKeys();
    RefreshPadButtons();
}

void ControlMapper::ReleaseAll() {
    keyboard_.fill(false);
    // The entries stay, since the pads are still connected; their axes reach Input as 0 at the
    // next Apply.
    for (auto& [id, pad] : pads_) pad = Pad{};
    RefreshKeys();
    RefreshPadButtons();
}

bool ControlMapper::PadButtonHeld(PadButton b) const {
    for (const auto& [id, pad] : pads_)
        if (pad.buttons[static_cast<int>(b)]) return true;
    return false;
}

float ControlMapper::PadAxisValue(const Pad& pad, PadAxis axis) const {
    auto raw = [&](PadAxis a) { return pad.axes[static_cast<int>(a)]; };
    switch (axis) {
        case PadAxis::LeftX:
        case PadAxis::LeftY: {
            // Both axes go through the dead zone as one vector. With a dead zone of 0.25, a push
            // of (0.2, 0.2) has length 0.28 and registers, though neither axis would alone.
            Vector2 s = ApplyDeadZone(Vector2(raw(PadAxis::LeftX), raw(PadAxis::LeftY)), bindings_.deadZone);
            return axis == PadAxis::LeftX ? s.x : s.y;
        }
        case PadAxis::RightX:
        case PadAxis::RightY: {
            Vector2 s = ApplyDeadZone(Vector2(raw(PadAxis::RightX), raw(PadAxis::RightY)), bindings_.deadZone);
            return axis == PadAxis::RightX ? s.x : s.y;
        }
        default:
            return ApplyDeadZone(raw(axis), bindings_.deadZone);
    }
}

// Keys Input sees: the keyboard's, plus those a pad button stands in for.
// Only changes are queued, so a pad's Back and the keyboard's Escape held
// together give one press and one release.
void ControlMapper::RefreshKeys() {
    std::array<bool, kKeyCount> next = keyboard_;
    for (const PadKeyBinding& pk : bindings_.padKeys)
        if (PadButtonHeld(pk.button)) next[Index(pk.key)] = true;
    for (int i = 1; i < kKeyCount; ++i) {
        if (next[i] != effective_[i]) Input::QueueKey(static_cast<KeyCode>(i), next[i]);
    }
    // Has to come before the loop below, because ButtonHeld reads the keys from effective_.
    effective_ = next;
    for (const ButtonBinding& b : bindings_.buttons)
        if (ButtonHeld(b.name)) heldSinceApply_[b.name] = true;
}

void ControlMapper::RefreshPadButtons() {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto button = static_cast<PadButton>(i);
        // Held on any pad counts, so letting go on one pad while another still holds the button
        // queues no release.
        const bool held = PadButtonHeld(button);
        auto& written = padButtonsWritten_[static_cast<std::size_t>(i)];
        if (held != written) Input::QueuePadButton(button, held);
        written = held;
    }
}

void ControlMapper::WritePadAxes() {
    for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i) {
        const auto axis = static_cast<PadAxis>(i);
        // Two pads pushed at once: the one pushed further speaks.
        float value = 0;
        for (const auto& [id, pad] : pads_) {
            const float v = PadAxisValue(pad, axis);
            // The sign is kept: -0.8 on one pad beats 0.5 on another. On a tie the pad with the
            // lower id wins.
            if (std::fabs(v) > std::fabs(value)) value = v;
        }
        auto& written = padAxesWritten_[static_cast<std::size_t>(i)];
        if (value != written) Input::SetPadAxis(axis, value);
        written = value;
    }
}

bool ControlMapper::ButtonHeld(std::string_view name) const {
    const ButtonBinding* b = bindings_.FindButton(name);
    if (!b) return false;
    for (KeyCode k : b->keys)
        if (KeyHeld(k)) return true;
    for (PadButton p : b->pad)
        if (PadButtonHeld(p)) return true;
    return false;
}

float ControlMapper::AxisValue(std::string_view name) const {
    const AxisBinding* a = bindings_.FindAxis(name);
    if (!a) return 0;
    float keys = 0;
    if (std::any_of(a->positive.begin(), a->positive.end(), [&](KeyCode k) { return KeyHeld(k); })) keys += 1;
    if (std::any_of(a->negative.begin(), a->negative.end(), [&](KeyCode k) { return KeyHeld(k); })) keys -= 1;
    float pad = 0;
    for (const auto& [id, state] : pads_)
        for (const PadAxisSource& s : a->pad) pad += (s.negate ? -1.0f : 1.0f) * PadAxisValue(state, s.axis);
    // Keys and all pads add up before the clamp, so a positive key with a stick at -0.4 gives 0.6.
    // WritePadAxes differs: it picks one pad instead of summing.
    float value = std::clamp(keys + pad, -1.0f, 1.0f);
    if (bindings_.invertPitch && name == "Vertical") value = -value;
    return value;
}

void ControlMapper::WriteAxis(const std::string& name, float value) {
    if (!HasBuiltInKeys(name)) {
        auto [it, fresh] = axesWritten_.try_emplace(name, 0.0f);
        if (fresh || it->second != value) VirtualInput::SetAxis(name, value);
        it->second = value;
        return;
    }
    // Input already adds the arrows and WASD to these two axes. The drive
    // carries the rest; what it cannot carry (a default key under inverted
    // pitch would need a drive of 2) goes to the virtual axis, which is
    // touched only while that is needed.
    float builtIn = BuiltInKeyAxis(name, effective_);
    // effective_ is used above because Input also receives the keys that pad buttons stand for. Up
    // under inverted pitch: value -1, built-in 1, so the drive stops at -1, the two cancel to 0
    // and the residual is -1.
    float drive = std::clamp(value - builtIn, -1.0f, 1.0f);
    float residual = value - std::clamp(builtIn + drive, -1.0f, 1.0f);
    auto [d, freshDrive] = drivesWritten_.try_emplace(name, 0.0f);
    if (freshDrive || d->second != drive) Input::SetAxisDrive(name, drive);
    d->second = drive;
    auto [r, freshResidual] = axesWritten_.try_emplace(name, 0.0f);
    // The record starts at 0, so a first residual of 0 is not written; once one was needed, the
    // return to 0 is.
    if (r->second != residual) VirtualInput::SetAxis(name, residual);
    r->second = residual;
}

void ControlMapper::Apply() {
    for (const ButtonBinding& b : bindings_.buttons) {
        bool held = ButtonHeld(b.name);
        bool tapped = heldSinceApply_[b.name];
        bool& written = buttonsWritten_[b.name];
        // A tap that ended before this call has tapped set and held clear, so this block presses
        // the button and the next one releases it in the same Apply.
        if ((held || tapped) && !written) {
            VirtualInput::SetControlKeyDown(b.name);
            written = true;
        }
        if (!held && written) {
            VirtualInput::SetControlKeyUp(b.name);
            written = false;
        }
    }
    heldSinceApply_.clear();
    // A binding that was removed (new bindings loaded) lets go of its button.
    for (auto& [name, written] : buttonsWritten_) {
        if (written && !bindings_.FindButton(name)) {
            VirtualInput::SetControlKeyUp(name);
            written = false;
        }
    }
    for (const AxisBinding& a : bindings_.axes) WriteAxis(a.name, AxisValue(a.name));
    WritePadAxes();
}

Vector2 ControlMapper::ApplyDeadZone(Vector2 stick, float deadZone) {
    float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // Written as a negation so that a NaN length also ends up centred; the second test avoids
    // dividing by zero when the dead zone is 0 or less.
    if (!(length > deadZone) || length <= 0) return Vector2(0, 0);
    // With a dead zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5. A corner push of (1, 1) is
    // cut to length 1, about 0.71 on each axis.
    float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return Vector2(stick.x / length * scaled, stick.y / length * scaled);
}

float ControlMapper::ApplyDeadZone(float trigger, float deadZone) {
    float magnitude = std::fabs(trigger);
    if (!(magnitude > deadZone)) return 0;
    float scaled = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
    return trigger < 0 ? -scaled : scaled;
}

}  // namespace sky
