#pragma once
#include <string>

#include "services/AdSdk.hpp"

namespace sky {

// The log lines every full-screen advert writes for its paid, impression,
// clicked, opened and failed-to-open events, named after the advert
// ("Interstitial ad", "App open ad", …). The closed event is each owner's own.
void LogAdEvents(AdEvents& events, const std::string& name);

}  // namespace sky
