#pragma once
#include "engine/core/ClassState.hpp"

namespace sky {

// The ear of the game: one global pause and one overall volume for every
// source. Class-wide, so the values hold across scene loads.
class AudioListener {
public:
    // While set, only sources with ignoreListenerPause advance and sound;
    // the others hold their place (and their PlayDelayed countdown).
    static inline bool pause = false;
    // Overall volume, 0..1 (values outside are clamped when applied).
    static inline float volume = 1;
    static inline const ClassState classState{"AudioListener", pause, volume};

    // Back to the start-up values (unpaused, volume 1); for tests and tools.
    static void Reset() { classState.Reset(); }
};

}  // namespace sky
