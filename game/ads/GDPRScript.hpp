#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "services/ConsentSdk.hpp"

namespace sky {

// Runs the consent service's form flow on its own when it starts: updates the
// consent information and, while consent is required, loads and shows the
// form, loading it again after each answer. It neither starts nor holds back
// adverts; the ad manager reads the status it leaves the next time it asks.
//
// No scene holds one: the ad manager's consent controller is the step the
// adverts wait on, and a second form flow at start-up would only put a second
// dialog in front of the player.
class GDPRScript : public Component {
public:
    // Development setting: the hashed id of a test device, 32 upper-case
    // hexadecimal digits, sent with the request so that device sees the debug
    // geography. An id of another shape is left out, with an error line.
    std::string testDeviceHashedId = "5D3F1A9C2B7E40D8A6C1F0E9B4D72A63";

    // The last loaded form, or none.
    std::shared_ptr<ConsentSdk::Form> _consentForm;

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GDPRScript"; }

    // The flow's steps; the consent service calls them back.
    void OnConsentInfoUpdated(std::optional<std::string> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentSdk::Form> consentForm, std::optional<std::string> error);
    void OnShowForm(std::optional<std::string> error);

    static bool IsHashedDeviceId(const std::string& id);

private:
    // Cleared when the component goes, so a late callback finds nobody home.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sky
