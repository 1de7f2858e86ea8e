#pragma once
#include <string>

namespace sky {

// The game mode the player picked; stored as its integer under "Mode".
enum class Mode : int {
    Flight_Sim = 1,
    Crash_Sim = 2,
    Free_Mode = 3,
};

// The enumerator's name ("Flight_Sim", …), as analytics and logs report a
// mode; a value outside the enumeration reads "Mode" followed by its number.
std::string ModeName(Mode mode);

}  // namespace sky
