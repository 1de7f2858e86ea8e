#pragma once
#include <functional>
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/Signal.hpp"

namespace sky {

// Countdown and ring-and-airport rules of a scene-per-level mission. The
// class-wide state and the level-sound notifications are shared with the
// rings, the airports and the aircraft.
class GameplayControl : public Component {
public:
    using SoundDelegate = std::function<void()>;

    static inline int rings = 0;            // rings still to be taken, never below 0
    static inline std::string airportID;    // tag of the last airport zone entered
    static inline bool stopTimer = false;   // holds the countdown
    // Raised to silence / resume level sounds. Subscribe with AddListener
    // (returns an id), unsubscribe with RemoveListener(id).
    static inline Signal<> stopLevelSounds;
    static inline Signal<> resumeLevelSounds;
    static inline const ClassState classState{"GameplayControl", rings, airportID, stopTimer, stopLevelSounds,
                                              resumeLevelSounds};

    bool levelClear = false;  // outcome latches; each blocks the other
    bool gameOver = false;

    std::string TypeName() const override { return "GameplayControl"; }
};

}  // namespace sky
