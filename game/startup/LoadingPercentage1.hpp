#pragma once
#include "game/startup/LoadingPercentage.hpp"

namespace sky {

// The percentage of the load into the main menu that TaptoContinue started.
class LoadingPercentage1 final : public LoadingPercentage {
public:
    LoadingPercentage1();
    std::string TypeName() const override { return "LoadingPercentage1"; }
};

}  // namespace sky
