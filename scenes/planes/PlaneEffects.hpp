#pragma once
#include "engine/core/Engine.hpp"

namespace sky {

class Entity;

// The particle effects around a plane: spawn templates for the touch-down
// smoke and the two water splashes, and the explosion that waits inactive
// on the plane until a crash.
class PlaneEffects {
public:
    static Template Smoke();
    static Template SurfaceSplash();
    static Template WaterSplash();
    // An inactive child "Blast" of `plane`, sized to a plane `size` long.
    static Entity* Blast(Entity& plane, float size);
};

}  // namespace sky
