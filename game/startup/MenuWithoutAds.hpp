#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

// The start-up scene's way to the main menu for a run in which no advert is
// started: three real-time seconds after it starts, the main menu (build
// index 1) comes in. The ad manager's own start-up sequence takes this road
// itself when consent forbids adverts; until that sequence is in the game,
// this component keeps the start-up scene from being a dead end.
class MenuWithoutAds : public Component {
public:
    static constexpr int kMainMenu = 1;

    void Start() override;
    std::string TypeName() const override { return "MenuWithoutAds"; }

private:
    Routine LoadSceneWithoutAds();
};

}  // namespace sky
