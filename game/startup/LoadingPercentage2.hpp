#pragma once
#include "game/startup/LoadingPercentage.hpp"

namespace sky {

// The percentage of a mission scene's own load (replay, next, menu); the
// builder points `watched` at the level-scene menu's load.
class LoadingPercentage2 final : public LoadingPercentage {
public:
    LoadingPercentage2();
    std::string TypeName() const override { return "LoadingPercentage2"; }
};

}  // namespace sky
