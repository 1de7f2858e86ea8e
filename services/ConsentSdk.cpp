#include "services/ConsentSdk.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "services/detail/AdState.hpp"

namespace sky {
namespace {

using detail::AdState;

AdState* State() {
    AdState* s = AdState::Current();
    if (!s) {
        static bool warned = false;
        if (!warned) Log::Warning("consent service: no engine is running; the call is ignored");
        warned = true;
    }
    return s;
}

}  // namespace

void ConsentSdk::Update(const Request& /*request*/, Done done) {
    AdState* s = State();
    if (!s) return;
    s->Post([s, error = s->updateError, done = std::move(done)]() mutable {
        if (!error && Device::internetReachability() == NetworkReachability::NotReachable)
            error = "Error making request: the network is unreachable";
        if (!error) {
            const int stored = s->Status();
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
    return s && s->region == Region::Required;
}

void ConsentSdk::LoadAndShowFormIfRequired(Done done) {
    AdState* s = State();
    if (!s) return;
    s->Post([s, done = std::move(done)]() mutable {
        if (s->formError) {
            if (done) done(s->formError);
            return;
        }
        if (s->Status() != Required) {
            if (done) done(std::nullopt);
            return;
        }
        s->formOpen = true;
        s->formDone = std::move(done);
    });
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

bool ConsentSdk::formShowing() {
    AdState* s = AdState::Current();
    return s && s->formOpen;
}

void ConsentSdk::Answer(bool accept) {
    AdState* s = State();
    if (!s || !s->formOpen) return;
    s->formOpen = false;
    if (accept) s->SetStatus(Obtained);
    s->Post([done = std::exchange(s->formDone, {})] {
        if (done) done(std::nullopt);
    });
}

}  // namespace sky
