#pragma once
#include <string_view>

#include "engine/core/ClassState.hpp"

namespace sky {

class Entity;

// The rate-the-game popup. The game counts moments that show the player
// enjoys it (CountEvent) and asks for the popup at good breaks (Show); the
// popup itself decides: it appears only once enough events were counted, at
// most once every showEvery requests, and never again after the player chose
// to rate. Counts live in the active store, so they outlast the run. The panel
// is an interface canvas of the active scene with a "Rate" and a "Later" button.
class RatePrompt {
public:
    static inline int minEvents = 3;  // events counted before the first showing
    static inline int showEvery = 3;  // requests from one showing to the next
    static inline const ClassState classState{"RatePrompt", minEvents, showEvery};

    static void CountEvent();
    // Returns whether the panel was shown by this request.
    static bool Show();

    // The panel's buttons (also bound to its own buttons).
    static void Rate();
    static void Later();

    // The open panel's root, or null.
    static Entity* panel();
    static bool isShowing() { return panel() != nullptr; }

    // Store keys of the popup's counts.
    static constexpr std::string_view kEventsKey = "ratePrompt.events";
    static constexpr std::string_view kRequestsKey = "ratePrompt.requests";
    static constexpr std::string_view kLastShownKey = "ratePrompt.lastShown";
    static constexpr std::string_view kRatedKey = "ratePrompt.rated";
};

}  // namespace sky
