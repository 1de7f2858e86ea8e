/*
 * Turns the consent service's status into a yes or no for adverts and runs its update-then-form
 * sequence, handing the result to one callback that moves along from step to step.
 */
#include "game/ads/ConsentController.hpp"

#include <utility>

#include "services/ConsentSdk.hpp"

namespace sky {
namespace {

bool StatusAllowsAds() {
    const int s = ConsentSdk::status();
    return s == ConsentSdk::NotRequired || s == ConsentSdk::Obtained;
}

}  // namespace

bool ConsentController::CanRequestAds() const { return StatusAllowsAds(); }

void ConsentController::GatherConsent(Done done) {
    ConsentSdk::Request request;
    request.underAgeOfConsent = false;
    request.debugGeographyEea = true;
    ConsentSdk::Update(request, [done = std::move(done)](std::optional<std::string> error) mutable {
        if (error) {
            if (done) done(error);
            return;
        }
        // With consent already settled the form step is skipped and done gets no error.
        if (StatusAllowsAds()) {
            if (done) done(std::nullopt);
            return;
        }
        // done was moved into this lambda, so the outer one must not use it afterwards.
        ConsentSdk::LoadAndShowFormIfRequired([done = std::move(done)](std::optional<std::string> formError) {
            if (done) done(formError);
        });
    });
}

}  // namespace sky
