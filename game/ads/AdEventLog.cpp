/*
 * Fills an advert's event handlers with ones that only log, leaving closed untouched; the lambdas
 * hold their own copy of the name.
 */
#include "game/ads/AdEventLog.hpp"

#include <cstdint>

#include "engine/core/Log.hpp"

namespace sky {

void LogAdEvents(AdEvents& e, const std::string& name) {
    // Assigning replaces an earlier handler, so owners set their own after this call.
    e.paid = [name](std::int64_t value, const std::string& currency) {
        Log::Info("{} paid {} {}.", name, value, currency);
    };
    e.impression = [name] { Log::Info("{} recorded an impression.", name); };
    e.clicked = [name] { Log::Info("{} was clicked.", name); };
    e.opened = [name] { Log::Info("{} full screen content opened.", name); };
    e.failedToOpen = [name](const AdError& err) {
        Log::Error("{} failed to open full screen content with error : {}", name, err.ToString());
    };
}

}  // namespace sky
