#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The privacy-consent service: it knows whether this install's region needs
// a consent form, shows the form and keeps the answer in the active store, so
// a later run knows it. Callbacks come on the main thread at the next frame.
class ConsentSdk {
public:
    enum Status : int { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
    using Done = std::function<void(std::optional<std::string> error)>;

    struct Request {
        bool underAgeOfConsent = false;
        bool debugGeographyEea = false;
        std::vector<std::string> testDeviceHashedIds;
    };

    static void Update(const Request& request, Done done);
    static int status();
    static bool IsFormAvailable();
    // Loads the form and shows it when the status says it is required; `done`
    // runs when the player has answered (or with the form's error).
    static void LoadAndShowFormIfRequired(Done done);

    // For tests and scripts.
    enum class Region { NotRequired, Required };
    static void SetRegion(Region region);
    static void SetUpdateError(std::optional<std::string> message);
    static void SetFormError(std::optional<std::string> message);
    static bool formShowing();
    // The player's answer to the open form: accepting obtains consent,
    // declining leaves it required (no adverts this run).
    static void Answer(bool accept);
    static constexpr std::string_view kStatusKey = "consent.status";
};

}  // namespace sky
