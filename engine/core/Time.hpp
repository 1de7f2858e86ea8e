#pragma once
#include "engine/core/ClassState.hpp"

namespace sky {

// The game clock, read by every component. The engine fills these fields at
// the start of each frame (and switches deltaTime to fixedDeltaTime inside
// physics steps and contact hooks); game code writes only timeScale.
struct Time {
    static inline float deltaTime = 0;          // scaled, capped at maximumDeltaTime
    static inline float unscaledDeltaTime = 0;  // real seconds of the last frame
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 0.3333f;
    static inline float timeScale = 1;          // negative counts as 0
    static inline float time = 0;               // game seconds since start
    static inline double timeAsDouble = 0;
    static inline float unscaledTime = 0;
    static inline double unscaledTimeAsDouble = 0;
    static inline float fixedTime = 0;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;
    static inline const ClassState classState =
        ClassState("Time", deltaTime, unscaledDeltaTime, fixedDeltaTime, maximumDeltaTime, timeScale, time,
                   timeAsDouble, unscaledTime, unscaledTimeAsDouble, fixedTime, frameCount, inFixedTimeStep)
            .AtSceneLoad(timeScale);

    // Real seconds since the engine started, read from the clock right now.
    static double realtimeSinceStartup();

    static void Reset();
};

}  // namespace sky
