/*
 * Plays the second network's part with flags, sets and timers kept in the engine's AdState.
 * Initialize must have finished before a load can succeed, a load that fills records its
 * placement, and Show spends that record and puts the placement on screen until its time is up or
 * Finish ends it. Outcomes reach a listener later, from the frame loop, and only while it is in
 * liveListeners, where Initialize, Load and Show put it and Forget takes it out.
 */
#include "services/SecondAdNetwork.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "services/detail/AdState.hpp"

namespace sky {
namespace {

using detail::AdState;

AdState* State() { return AdState::For("second advertising network"); }

// Delivers to `l` at the next frame, if it is still listening then.
void Tell(AdState* s, SecondAdNetwork::Listener* l, std::function<void(SecondAdNetwork::Listener&)> fn) {
    if (!l) return;
    // Membership is looked up at delivery, so a Forget in between keeps the raw pointer from being
    // used.
    s->Post([s, l, fn = std::move(fn)] {
        if (s->liveListeners.count(l)) fn(*l);
    });
}

// The extra last place in AdState's fill counters, so these loads do not shift the fill pattern of
// the main formats.
constexpr int kSecondNetworkSlot = kAdFormats;

}  // namespace

bool SecondAdNetwork::IsInitialized() {
    AdState* s = AdState::Current();
    return s && s->secondPresent && s->secondInitialized;
}

bool SecondAdNetwork::IsSupported() {
    AdState* s = AdState::Current();
    return s && s->secondPresent && s->secondSupported;
}

void SecondAdNetwork::Initialize(const std::string& gameId, bool testMode, Listener* listener) {
    AdState* s = State();
    // Returns without a callback. After a failed attempt both flags are false, so a further call
    // tries again.
    if (!s || !s->secondPresent || !s->secondSupported || s->secondInitializing || s->secondInitialized) return;
    if (listener) s->liveListeners.insert(listener);
    s->secondGameId = gameId;
    s->secondTestMode = testMode;
    s->secondInitializing = true;
    s->After(s->tuning.initSeconds, [s, listener] {
        s->secondInitializing = false;
        // Read when the wait is over, so FailInitialization still counts if it is called
        // meanwhile.
        if (s->secondFailInit || s->secondGameId.empty()) {
            const std::string why = s->secondGameId.empty() ? "no game id" : "the initialisation failed";
            if (listener && s->liveListeners.count(listener)) listener->OnInitializationFailed(why);
            return;
        }
        s->secondInitialized = true;
        if (listener && s->liveListeners.count(listener)) listener->OnInitializationComplete();
    });
}

void SecondAdNetwork::Load(const std::string& placement, Listener* listener) {
    AdState* s = State();
    if (!s) return;
    if (listener) s->liveListeners.insert(listener);
    if (!IsInitialized()) {
        Tell(s, listener, [placement](Listener& l) { l.OnAdFailedToLoad(placement, "not initialised"); });
        return;
    }
    // Settled at the call, so the fill pattern follows the order of the calls.
    const bool fills = s->Fills(kSecondNetworkSlot, s->secondFill);
    s->After(s->tuning.loadSeconds, [s, listener, placement, fills] {
        // Recorded even if the listener has gone. It is a set, so two loads of one placement still
        // allow one show.
        if (fills) s->secondLoaded.insert(placement);
        if (!listener || !s->liveListeners.count(listener)) return;
        if (fills) listener->OnAdLoaded(placement);
        else listener->OnAdFailedToLoad(placement, "No fill.");
    });
}

void SecondAdNetwork::Show(const std::string& placement, Listener* listener) {
    AdState* s = State();
    if (!s) return;
    if (listener) s->liveListeners.insert(listener);
    auto fail = [&](std::string why) {
        Tell(s, listener, [placement, why](Listener& l) { l.OnShowFailure(placement, why); });
    };
    if (!IsInitialized()) return fail("not initialised");
    // The exchange uses the flag up, even for a placement that is not loaded; a Show before
    // initialising leaves it set.
    if (std::exchange(s->secondFailShow, false)) return fail("the advert could not be shown");
    if (!s->secondLoaded.count(placement)) return fail("the placement is not loaded");
    if (!s->secondShowing.empty() || s->showing) return fail("another advert is on screen");
    // Reached once no check has failed, so a refused Show keeps its placement loaded.
    s->secondLoaded.erase(placement);
    s->secondShowing = placement;
    s->secondShowListener = listener;
    s->secondEnds = Time::realtimeSinceStartup() + s->tuning.adSeconds;
    Tell(s, listener, [placement](Listener& l) { l.OnShowStart(placement); });
}

void SecondAdNetwork::Forget(Listener* listener) {
    if (AdState* s = AdState::Current()) {
        s->liveListeners.erase(listener);
        // The advert itself stays on screen, with nobody to tell.
        if (s->secondShowListener == listener) s->secondShowListener = nullptr;
    }
}

void SecondAdNetwork::SetPresent(bool present) {
    if (AdState* s = State()) s->secondPresent = present;
}
void SecondAdNetwork::SetSupported(bool supported) {
    if (AdState* s = State()) s->secondSupported = supported;
}
void SecondAdNetwork::SetFill(double share) {
    if (AdState* s = State()) s->secondFill = share < 0 ? 0 : share > 1 ? 1 : share;
}
void SecondAdNetwork::FailNextShow() {
    if (AdState* s = State()) s->secondFailShow = true;
}
void SecondAdNetwork::FailInitialization(bool fail) {
    if (AdState* s = State()) s->secondFailInit = fail;
}

std::string SecondAdNetwork::Showing() {
    AdState* s = AdState::Current();
    return s ? s->secondShowing : std::string{};
}

void SecondAdNetwork::Finish(Completion state) {
    if (AdState* s = State()) s->SecondFinish(state);
}

void SecondAdNetwork::Click() {
    AdState* s = State();
    if (!s || s->secondShowing.empty()) return;
    // The placement is copied, as the advert may be over by the time the click is delivered.
    Tell(s, s->secondShowListener, [p = s->secondShowing](Listener& l) { l.OnShowClick(p); });
}

const std::string& SecondAdNetwork::gameId() {
    // Static so that the returned reference outlives the call.
    static const std::string none;
    AdState* s = AdState::Current();
    return s ? s->secondGameId : none;
}

bool SecondAdNetwork::testMode() {
    AdState* s = AdState::Current();
    return s && s->secondTestMode;
}

}  // namespace sky
