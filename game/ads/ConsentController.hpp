#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

// Asks the consent service whether this player must be asked, shows its form
// when so, and tells the ad manager whether adverts may be requested.
class ConsentController : public Component {
public:
    using Done = std::function<void(std::optional<std::string> error)>;

    // True when the stored consent status is obtained or not required.
    bool CanRequestAds() const;
    // Updates the consent information, shows the form if required, then
    // calls `done` with the error's text or none.
    void GatherConsent(Done done);

    std::string TypeName() const override { return "ConsentController"; }
};

}  // namespace sky
