#pragma once
// SDL's key and pad codes in the game's terms. Only the window's .cpp files
// include this (it pulls in SDL).
#include <SDL.h>

#include <optional>

#include "engine/input/Input.hpp"
#include "platform/window/ControlBindings.hpp"

namespace sky::detail {

KeyCode KeyFromSdl(SDL_Keycode key);
std::optional<PadButton> PadButtonFromSdl(Uint8 button);
std::optional<PadAxis> PadAxisFromSdl(Uint8 axis);
// SDL's -32768..32767 as -1..1 with up positive on the sticks (SDL counts
// down as positive), 0..1 on the triggers.
float PadAxisValueFromSdl(PadAxis axis, Sint16 value);

}  // namespace sky::detail
