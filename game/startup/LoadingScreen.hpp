#pragma once
#include <string>

#include "game/startup/LoadScreen.hpp"

namespace sky {

// The loading screen of the menus: the same screen as LoadScreen, with no
// pause after the advert and locations named for where the player goes.
class LoadingScreen : public LoadScreen {
public:
    std::string GetLocation() const override;
    std::string TypeName() const override { return "LoadingScreen"; }

protected:
    double AfterAdSeconds() const override { return 0; }
};

}  // namespace sky
