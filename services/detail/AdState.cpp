/*
 * Turns the networks' actions into callbacks that run later. Callers leave functions through Post
 * and After; OnAfterUpdate ends adverts whose time is up, runs what is due and then brings the
 * screens into step. Ending an advert clears its state at once but posts its callback, so another
 * can be shown before that arrives.
 */
#include "services/detail/AdState.hpp"

#include <cmath>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/store/SettingsStore.hpp"

namespace sky::detail {

AdState* AdState::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->System<AdState>() : nullptr;
}

AdState* AdState::For(const char* service) {
    AdState* s = Current();
    static std::set<std::string> warned;
    if (!s && warned.insert(service).second)
        Log::Warning("{}: no engine is running; the call is ignored", service);
    return s;
}

void AdState::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void AdState::After(double seconds, std::function<void()> fn) {
    if (seconds <= 0) {
        Post(std::move(fn));
        return;
    }
    timers_.push_back({Time::realtimeSinceStartup() + seconds, std::move(fn)});
}

bool AdState::Fills(int slot, double share) {
    int& n = fillCounts_[slot];
    // Fills when the rounded-up running total rises. At a share of 0.5 the totals after 0 to 4
    // loads are 0, 1, 1, 2, 2, so the first and third loads fill. The tiny amount taken off keeps
    // a product just above a whole number from rounding up.
    const bool fills = std::ceil((n + 1) * share - 1e-9) > std::ceil(n * share - 1e-9);
    ++n;
    return fills;
}

void AdState::OnAfterUpdate() {
    const double now = Time::realtimeSinceStartup();
    // Adverts end before the swap below, so their callbacks run in this same frame.
    if (showing && !rewardEarned && now >= showEnds) CountdownEnded();
    if (!secondShowing.empty() && !hold && now >= secondEnds) SecondFinish(SecondAdNetwork::Completion::Completed);

    // What is due now runs; what it schedules waits for the next frame.
    std::vector<std::function<void()>> due = std::exchange(posted_, {});
    // Due timers run after the posted calls, in the order they were set and not by their times.
    // Moving them out first lets a callback call After.
    for (std::size_t i = 0; i < timers_.size();) {
        if (timers_[i].at <= now) {
            due.push_back(std::move(timers_[i].fn));
            timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& fn : due)
        if (fn) fn();
    screens_.Sync(*this);
}

void AdState::CountdownEnded() {
    if (!showing) return;
    const AdFormat f = showing->format();
    const bool rewarded = f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
    // Stops this from repeating each frame while hold keeps the advert up.
    rewardEarned = true;
    // Posted ahead of the closed event, and taken out before CloseShowing clears onReward.
    if (rewarded && onReward) Post(std::exchange(onReward, {}));
    if (!hold) CloseShowing();
}

void AdState::CloseShowing() {
    if (!showing) return;
    std::shared_ptr<FullScreenAd> ad = std::exchange(showing, nullptr);
    onReward = {};
    rewardEarned = false;
    Post([ad] {
        if (!ad->destroyed() && ad->events.closed) ad->events.closed();
    });
}

void AdState::SecondFinish(SecondAdNetwork::Completion state) {
    if (secondShowing.empty()) return;
    std::string placement = std::exchange(secondShowing, {});
    SecondAdNetwork::Listener* l = std::exchange(secondShowListener, nullptr);
    Post([this, l, placement, state] {
        if (liveListeners.count(l)) l->OnShowComplete(placement, state);
    });
}

int AdState::Status() const {
    // The stored value wins; memory supplies the default, and the answer when no store is active.
    if (SettingsStore* s = SettingsStore::TryActive()) return s->GetInt(ConsentSdk::kStatusKey, statusInMemory);
    return statusInMemory;
}

void AdState::SetStatus(int status) {
    statusInMemory = status;
    if (SettingsStore* s = SettingsStore::TryActive()) {
        s->SetInt(ConsentSdk::kStatusKey, status);
        s->Save();
    }
}

}  // namespace sky::detail
