/*
 * Simulates a consent service on top of the shared AdState, which holds the region, the errors,
 * the stored status and the open form. Requests are posted to that state, and their outcome is
 * worked out when the posted job runs. A form passes from LoadNow to Form::Show, which marks it
 * open and parks the callback in formDone; Answer closes it and posts that callback.
 */
#include "services/ConsentSdk.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "services/detail/AdState.hpp"

namespace sky {
namespace {

using detail::AdState;

AdState* State() { return AdState::For("consent service"); }

bool FormAvailable(const AdState& s) { return s.region == ConsentSdk::Region::Required || s.formOffered; }

// Loading as it happens at the frame the load is delivered: the form error
// and the region as they are then.
std::shared_ptr<ConsentSdk::Form> LoadNow(AdState& s, std::optional<std::string>& error) {
    // The caller must pass an empty error, because a message already in it makes the load fail
    // below. A configured form error takes precedence over availability.
    if (s.formError) error = s.formError;
    else if (!FormAvailable(s)) error = "No consent form is available for this region";
    if (error) return nullptr;
    // Only a successful load uses up a serial number.
    return std::make_shared<ConsentSdk::Form>(++s.formSerial);
}

}  // namespace

void ConsentSdk::Update(const Request& /*request*/, Done done) {
    AdState* s = State();
    if (!s) return;
    // The configured error is copied when Update is called, whereas reachability and region are
    // read when the job runs. A configured error also keeps its text when the network is down.
    s->Post([s, error = s->updateError, done = std::move(done)]() mutable {
        if (!error && Device::internetReachability() == NetworkReachability::NotReachable)
            error = "Error making request: the network is unreachable";
        if (!error) {
            const int stored = s->Status();
            // A region without the requirement overwrites even an earlier Obtained. In a region
            // that requires consent, a stored Obtained (3) stays, so the player is not asked
            // again, while Unknown (0) becomes Required (2).
            if (s->region == Region::NotRequired) s->SetStatus(NotRequired);
            else if (stored != Obtained) s->SetStatus(Required);
        }
        if (done) done(error);
    });
}

int ConsentSdk::status() {
    AdState* s = AdState::Current();
    return s ? s->Status() : Unknown;
}

bool ConsentSdk::IsFormAvailable() {
    AdState* s = AdState::Current();
    return s && FormAvailable(*s);
}

void ConsentSdk::LoadForm(FormLoaded done) {
    AdState* s = State();
    if (!s) return;
    s->Post([s, done = std::move(done)] {
        std::optional<std::string> error;
        std::shared_ptr<Form> form = LoadNow(*s, error);
        if (done) done(std::move(form), std::move(error));
    });
}

// The form error wins over the status, and a form that is not required is
// never loaded; the dialog opens in the same frame as the load, so the whole
// call takes one frame.
void ConsentSdk::LoadAndShowFormIfRequired(Done done) {
    AdState* s = State();
    if (!s) return;
    s->Post([s, done = std::move(done)]() mutable {
        if (s->formError) {
            if (done) done(s->formError);
            return;
        }
        // Unknown also ends here without a form or an error, so Update has to settle the status
        // before this call can show anything.
        if (s->Status() != Required) {
            if (done) done(std::nullopt);
            return;
        }
        std::optional<std::string> error;
        std::shared_ptr<Form> form = LoadNow(*s, error);
        if (!form) {
            if (done) done(error);
            return;
        }
        // The callback moves into the form and now waits for Answer, or for the error if Show
        // refuses.
        form->Show(std::move(done));
    });
}

void ConsentSdk::Form::Show(Done dismissed) {
    AdState* s = State();
    if (!s) return;
    std::optional<std::string> error;
    if (shown_) error = "This consent form was shown already; load a new one";
    else if (s->formOpen) error = "Another consent form is showing";
    if (error) {
        // Refusals are posted as well, so the callback never runs inside Show itself.
        s->Post([error, dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(error);
        });
        return;
    }
    // Set on opening and not on answering, so a declined form cannot be shown again either.
    shown_ = true;
    s->formOpen = true;
    s->formDone = std::move(dismissed);
}

void ConsentSdk::SetRegion(Region region) {
    if (AdState* s = State()) s->region = region;
}
void ConsentSdk::SetUpdateError(std::optional<std::string> message) {
    if (AdState* s = State()) s->updateError = std::move(message);
}
void ConsentSdk::SetFormError(std::optional<std::string> message) {
    if (AdState* s = State()) s->formError = std::move(message);
}
void ConsentSdk::SetFormOfferedWithoutConsent(bool offered) {
    if (AdState* s = State()) s->formOffered = offered;
}

bool ConsentSdk::formShowing() {
    AdState* s = AdState::Current();
    return s && s->formOpen;
}

void ConsentSdk::Answer(bool accept) {
    AdState* s = State();
    if (!s || !s->formOpen) return;
    // Closed before the callback is posted, so that callback may open another form without meeting
    // the "another form" error.
    s->formOpen = false;
    if (accept) s->SetStatus(Obtained);
    // The exchange empties formDone while taking it, so one answer runs the callback once and the
    // state keeps no stale copy.
    s->Post([done = std::exchange(s->formDone, {})] {
        if (done) done(std::nullopt);
    });
}

}  // namespace sky
