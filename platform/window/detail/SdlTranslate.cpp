/*
 * Maps SDL key codes, pad buttons, pad axes and raw axis values to the game's own types through
 * stateless functions. Unmapped keys become KeyCode::None, while unmapped buttons and axes become
 * nullopt, so callers must test for these before use. An axis event takes two steps:
 * PadAxisFromSdl names the axis, then PadAxisValueFromSdl needs that name to choose the sign and
 * range.
 */
#include "platform/window/detail/SdlTranslate.hpp"

#include <algorithm>

namespace sky::detail {

KeyCode KeyFromSdl(SDL_Keycode key) {
    // Mapped by offset: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2. This holds only while
    // KeyCode keeps its letters consecutive and in order; the digits and function keys below rely
    // on the same.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    // The range stops at F12 because SDL's F13 does not follow on from it; F13 and up fall through
    // to the switch and give None.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        // The system back key acts as Escape, just as the keypad's Enter acts as Return below.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        default: return KeyCode::None;
    }
}

std::optional<PadButton> PadButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
        default: return std::nullopt;  // paddles, touchpad, misc: not bound
    }
}

std::optional<PadAxis> PadAxisFromSdl(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

float PadAxisValueFromSdl(PadAxis axis, Sint16 value) {
    // The negative side reaches one step further than the positive: -32768 / 32767 is about
    // -1.00003, so it is clamped to -1, while 32767 gives exactly 1.
    float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    // Flipped after the clamp, so the result stays within -1..1: a stick pushed fully up arrives
    // as -32768 and leaves as 1.
    if (axis == PadAxis::LeftY || axis == PadAxis::RightY) return -v;
    // Triggers have no negative half, so a reading below zero counts as released.
    if (axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger) return std::max(0.0f, v);
    return v;
}

}  // namespace sky::detail
