#pragma once
#include <string>

namespace sky {

// One scripted tower instruction.
struct Inst {
    std::string text;
    float time = 0;       // wait before it is shown
    float hideDelay = 0;  // from showing to the start of the fade-out, plus 1
};

}  // namespace sky
