#include "game/core/Mode.hpp"

namespace sky {

std::string ModeName(Mode mode) {
    switch (mode) {
        case Mode::Flight_Sim: return "Flight_Sim";
        case Mode::Crash_Sim: return "Crash_Sim";
        case Mode::Free_Mode: return "Free_Mode";
    }
    // A damaged store can hold any integer; say which one rather than guess a mode.
    return "Mode" + std::to_string(static_cast<int>(mode));
}

}  // namespace sky
