#pragma once
#include "content/levels/LevelPlan.hpp"

namespace sky {

class Light;

// The look of a level's sky: the sky gradient, ambient light, fog and the
// sun's colour and strength for day, dusk, night and fog.
class SkyLook {
public:
    static void Apply(LevelPlan::Sky sky, Light& sun);
};

}  // namespace sky
