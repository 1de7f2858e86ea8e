#pragma once
#include <functional>
#include <memory>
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

    // One loaded consent form. It can be shown once; showing it opens the
    // dialog whatever the status says (the caller decides when it is needed).
    class Form {
    public:
        explicit Form(int serial) : serial_(serial) {}
        // `dismissed` runs when the player has answered, or with the error
        // when the form cannot be shown (shown before, or another one is open).
        void Show(Done dismissed);
        bool shown() const { return shown_; }
        int serial() const { return serial_; }

    private:
        int serial_;
        bool shown_ = false;
    };
    using FormLoaded = std::function<void(std::shared_ptr<Form> form, std::optional<std::string> error)>;

    static void Update(const Request& request, Done done);
    static int status();
    static bool IsFormAvailable();
    // A fresh form, or the error why there is none (no form in this region, or
    // the form error set below).
    static void LoadForm(FormLoaded done);
    // Loads the form and shows it when the status says it is required; `done`
    // runs when the player has answered (or with the form's error).
    static void LoadAndShowFormIfRequired(Done done);

    // For tests and scripts.
    enum class Region { NotRequired, Required };
    static void SetRegion(Region region);
    static void SetUpdateError(std::optional<std::string> message);
    static void SetFormError(std::optional<std::string> message);
    // Whether a region that needs no consent still offers its form (as a
    // privacy-options page); off unless a test or script turns it on.
    static void SetFormOfferedWithoutConsent(bool offered);
    static bool formShowing();
    // The player's answer to the open form: accepting obtains consent,
    // declining leaves it required (no adverts this run).
    static void Answer(bool accept);
    static constexpr std::string_view kStatusKey = "consent.status";
};

}  // namespace sky
