/*
 * Chains the consent service's asynchronous steps: update, load a form, show it while consent is
 * required, then load again. An error at any step is logged and ends the chain. The callbacks test
 * a shared flag that OnDestroy clears before they call into the component.
 */
#include "game/ads/GDPRScript.hpp"

#include <utility>

#include "engine/core/Log.hpp"

namespace sky {

bool GDPRScript::IsHashedDeviceId(const std::string& id) {
    // The length must be exactly 32, and lower-case digits fail too: 32 times "a" is refused, 32
    // times "A" passes.
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

void GDPRScript::Start() {
    ConsentSdk::Request request;
    request.underAgeOfConsent = false;
    request.debugGeographyEea = true;
    if (IsHashedDeviceId(testDeviceHashedId))
        request.testDeviceHashedIds.push_back(testDeviceHashedId);
    else
        Log::Error("GDPRScript: the test-device id \"{}\" is not 32 upper-case hexadecimal digits; it is left out",
                   testDeviceHashedId);
    ConsentSdk::Update(request, [this, alive = alive_](std::optional<std::string> error) {
        if (*alive) OnConsentInfoUpdated(std::move(error));
    });
}

void GDPRScript::OnDestroy() { *alive_ = false; }

void GDPRScript::OnConsentInfoUpdated(std::optional<std::string> error) {
    if (error) {
        Log::Error(*error);
        return;
    }
    if (ConsentSdk::IsFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    ConsentSdk::LoadForm(
        [this, alive = alive_](std::shared_ptr<ConsentSdk::Form> form, std::optional<std::string> error) {
            if (*alive) OnLoadConsentForm(std::move(form), std::move(error));
        });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<ConsentSdk::Form> consentForm, std::optional<std::string> error) {
    if (error) {
        Log::Error(*error);
        return;
    }
    // Kept as a member so the form outlives this call while it is on screen.
    _consentForm = std::move(consentForm);
    // This test ends the loop: once the status is no longer Required, the form loaded after an
    // answer is stored but not shown.
    if (ConsentSdk::status() == ConsentSdk::Required)
        _consentForm->Show([this, alive = alive_](std::optional<std::string> e) {
            if (*alive) OnShowForm(std::move(e));
        });
}

void GDPRScript::OnShowForm(std::optional<std::string> error) {
    if (error) {
        Log::Error(*error);
        return;
    }
    LoadConsentForm();
}

}  // namespace sky
