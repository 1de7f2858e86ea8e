#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace sky {

double Time::realtimeSinceStartup() {
    Engine* e = Engine::TryCurrent();
    return e ? e->clock().Now() - e->startTime() : 0.0;
}

void Time::Reset() {
    deltaTime = 0;
    unscaledDeltaTime = 0;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 0.3333f;
    timeScale = 1;
    time = 0;
    timeAsDouble = 0;
    unscaledTime = 0;
    unscaledTimeAsDouble = 0;
    fixedTime = 0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace sky
