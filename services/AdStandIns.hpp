#pragma once
#include "services/AdSdk.hpp"

namespace sky {

struct AdSettings;

// How this build's stand-in networks and consent service behave, handed to the
// ad manager by its builder and applied when the manager wakes.
struct AdStandIns {
    AdSdk::Tuning sdk;
    bool secondNetworkPresent = true;
    bool secondNetworkSupported = true;
    double secondNetworkFill = 1;
    bool consentRequired = false;

    void Apply() const;
    static AdStandIns From(const AdSettings& settings);
};

}  // namespace sky
