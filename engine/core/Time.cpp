/*
 * Reads the engine's clock at the moment of the call, giving 0 when no engine is current.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace sky {

double Time::realtimeSinceStartup() {
    Engine* e = Engine::TryCurrent();
    return e ? e->clock().Now() - e->startTime() : 0.0;
}

void Time::Reset() { classState.Reset(); }

}  // namespace sky
