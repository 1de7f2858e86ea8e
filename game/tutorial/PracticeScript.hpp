#pragma once
#include <vector>

#include "engine/core/Component.hpp"

namespace sky {

// Kept for the scenes that carry it; it has no behaviour.
class PracticeScript : public Component {
public:
    bool hasInt = true;
    int myInt = 0;
    std::vector<float> val;
    int int2 = 0;

    std::string TypeName() const override { return "PracticeScript"; }
};

}  // namespace sky
