#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

// The splash: LoadScene, bound to a button or called by the scene's own
// start-up, waits three seconds of game time and brings in the next scene of
// the build.
class SplashScene : public Component {
public:
    void LoadScene();
    std::string TypeName() const override { return "SplashScene"; }

private:
    Routine LoadRoutine();
};

}  // namespace sky
