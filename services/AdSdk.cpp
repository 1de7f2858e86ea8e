/*
 * Plays an advertising network inside the process: loads, shows, banners and start-up work on one
 * shared AdState. Calls change that state at once but hand their callbacks to Post or After, so
 * handlers run later, and lambdas that touch an existing advert or banner hold weak pointers to
 * notice when it has gone. A caller loads an advert, receives it in the callback and can show it
 * once. Without a state, Load, Show and Initialize return silently and no callback follows.
 */
#include "services/AdSdk.hpp"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "services/detail/AdState.hpp"

namespace sky {
namespace {

using detail::AdState;

// May give null, so callers test the result. Queries such as IsInitialized and LoadCount go
// through AdState::Current() instead.
AdState* State() { return AdState::For("advertising network"); }

int Slot(AdFormat f) { return static_cast<int>(f); }

// The stand-in's own error codes.
constexpr int kNoFill = 3;
constexpr int kInternal = 0;
constexpr int kShowFailed = 1;

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded-interstitial";
        case AdFormat::AppOpen: return "app-open";
    }
    return "banner";
}

// Compares against AdFormatName, so both directions share one list of names. The match is exact:
// "Banner" yields nullopt. A new format needs kAdFormats raised or it is never tried.
std::optional<AdFormat> AdFormatFromName(std::string_view name) {
    for (int i = 0; i < kAdFormats; ++i)
        if (name == AdFormatName(static_cast<AdFormat>(i))) return static_cast<AdFormat>(i);
    return std::nullopt;
}

std::string AdError::ToString() const { return fmt::format("Code: {}, Message: {}", code, message); }

// ---- full-screen adverts ----

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, int serial)
    : format_(format), unitId_(std::move(unitId)), serial_(serial) {}

std::string FullScreenAd::ResponseInfo() const {
    return fmt::format("{{ unit: {}, format: {}, response: local-{} }}", unitId_, AdFormatName(format_), serial_);
}

bool FullScreenAd::CanShow() const { return !destroyed_ && !shown_; }

// The order of the checks matters. A failure armed by FailNextShow is used up even if another
// advert is on screen, but not by an advert already shown. Both refusals leave shown_ false, so
// the same advert can be shown again later.
void FullScreenAd::Show(std::function<void()> onReward) {
    AdState* s = State();
    if (!s) return;
    auto fail = [this, s](std::string why) {
        AdError e{kShowFailed, std::move(why)};
        s->Post([this, e, alive = weak_from_this()] {
            if (alive.lock() && !destroyed_ && events.failedToOpen) events.failedToOpen(e);
        });
    };
    if (destroyed_) return;
    if (shown_) return fail("the advert was already shown");
    if (s->failShow[Slot(format_)]) {
        s->failShow[Slot(format_)] = false;
        return fail("the advert could not open full screen");
    }
    if (s->showing) return fail("another advert is on screen");
    shown_ = true;
    // This strong reference keeps the advert alive on screen even if its loader lets go. It needs
    // the advert to be owned by a shared_ptr; otherwise shared_from_this throws.
    s->showing = shared_from_this();
    s->showEnds = Time::realtimeSinceStartup() + s->tuning.adSeconds;
    s->rewardEarned = false;
    s->onReward = std::move(onReward);
    s->Post([alive = weak_from_this()] {
        auto ad = alive.lock();
        if (!ad || ad->destroyed_) return;
        if (ad->events.opened) ad->events.opened();
        if (ad->events.impression) ad->events.impression();
        // The value is in millionths, so 1500 is 0.0015 dollars.
        if (ad->events.paid) ad->events.paid(1500, "USD");
    });
}

// An advert on screen leaves it at once and its reward callback is dropped uncalled. Clearing
// showing may release the last reference to this object, so no member may be read after that.
void FullScreenAd::Destroy() {
    destroyed_ = true;
    if (AdState* s = AdState::Current(); s && s->showing.get() == this) {
        s->showing = nullptr;
        s->onReward = {};
    }
}

// ---- banners ----

BannerView::BannerView(std::string unitId, BannerSize size, ScreenAnchor anchor)
    : unitId_(std::move(unitId)), size_(size), anchor_(anchor) {}

void BannerView::Load() {
    AdState* s = State();
    if (!s || destroyed_) return;
    ++s->loads[Slot(AdFormat::Banner)];
    const bool fail = std::exchange(s->failLoad[Slot(AdFormat::Banner)], false);
    const bool fills = !fail && s->Fills(Slot(AdFormat::Banner), s->tuning.fill[Slot(AdFormat::Banner)]);
    // The outcome was settled when the load was asked for, so changing the fill rate during the
    // wait has no effect on it. A failed reload leaves loaded_ alone, and a banner already on
    // screen stays there.
    s->After(s->tuning.loadSeconds, [this, fills, fail, alive = weak_from_this()] {
        if (!alive.lock() || destroyed_) return;
        if (fills) {
            loaded_ = true;
            if (onLoaded) onLoaded();
        } else if (onLoadFailed) {
            onLoadFailed(fail ? AdError{kInternal, "the request failed"} : AdError{kNoFill, "No fill."});
        }
    });
}

void BannerView::Show() {
    if (!destroyed_) visible_ = true;
}
void BannerView::Hide() { visible_ = false; }
void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
}

// ---- the network ----

void AdSdk::Configure(const Tuning& tuning) {
    if (AdState* s = State()) s->tuning = tuning;
}

// Without a state the caller gets a shared dummy, and writes to it do not reach the network.
AdSdk::Tuning& AdSdk::tuning() {
    static Tuning none;
    AdState* s = State();
    return s ? s->tuning : none;
}

void AdSdk::SetEventsOnMainThread(bool on) {
    if (AdState* s = State()) s->eventsOnMainThread = on;
}

bool AdSdk::eventsOnMainThread() {
    AdState* s = AdState::Current();
    return s && s->eventsOnMainThread;
}

void AdSdk::Initialize(std::function<void()> onComplete) {
    AdState* s = State();
    if (!s) return;
    if (s->phase == AdState::Phase::Ready) {
        if (onComplete) s->Post(std::move(onComplete));
        return;
    }
    if (onComplete) s->initCallbacks.push_back(std::move(onComplete));
    if (s->phase == AdState::Phase::Initializing) return;
    s->phase = AdState::Phase::Initializing;
    s->After(s->tuning.initSeconds, [s] {
        s->phase = AdState::Phase::Ready;
        // The list is emptied before the callbacks run, so one that calls Initialize again cannot
        // disturb the loop. As the phase is already Ready, that nested call is posted instead of
        // joining a list nobody would drain.
        for (auto& fn : std::exchange(s->initCallbacks, {})) fn();
    });
}

bool AdSdk::IsInitialized() {
    AdState* s = AdState::Current();
    return s && s->phase == AdState::Phase::Ready;
}

void AdSdk::RunOnMainThread(std::function<void()> fn) {
    if (AdState* s = State()) s->Post(std::move(fn));
}

void AdSdk::Load(AdFormat format, const std::string& unitId, LoadCallback done) {
    AdState* s = State();
    if (!s || !done) return;
    const int slot = Slot(format);
    ++s->loads[slot];
    const bool fail = std::exchange(s->failLoad[slot], false);
    const bool fills = !fail && s->Fills(slot, s->tuning.fill[slot]);
    // The advert is made now and held by the waiting lambda until it is delivered. Serials are
    // spent on filled loads only.
    auto ad = fills ? std::make_shared<FullScreenAd>(format, unitId, ++s->serial) : nullptr;
    s->After(s->tuning.loadSeconds, [ad, fail, done = std::move(done)] {
        if (ad) done(ad, std::nullopt);
        else done(nullptr, fail ? AdError{kInternal, "the request failed"} : AdError{kNoFill, "No fill."});
    });
}

std::shared_ptr<BannerView> AdSdk::CreateBanner(const std::string& unitId, BannerSize size, ScreenAnchor anchor) {
    auto view = std::make_shared<BannerView>(unitId, size, anchor);
    if (AdState* s = State()) {
        // The list holds weak pointers, so dropped or destroyed banners leave dead entries; they
        // are swept out here, whenever a new one is added.
        std::erase_if(s->banners, [](const std::weak_ptr<BannerView>& w) {
            auto b = w.lock();
            return !b || b->destroyed();
        });
        s->banners.push_back(view);
    }
    return view;
}

void AdSdk::SetFill(AdFormat format, double share) {
    if (AdState* s = State()) s->tuning.fill[Slot(format)] = share < 0 ? 0 : share > 1 ? 1 : share;
}

void AdSdk::SetFillAll(double share) {
    for (int i = 0; i < kAdFormats; ++i) SetFill(static_cast<AdFormat>(i), share);
}

void AdSdk::FailNextLoad(AdFormat format) {
    if (AdState* s = State()) s->failLoad[Slot(format)] = true;
}

void AdSdk::FailNextShow(AdFormat format) {
    if (AdState* s = State()) s->failShow[Slot(format)] = true;
}

void AdSdk::SetHoldOpen(bool hold) {
    if (AdState* s = State()) s->hold = hold;
}

bool AdSdk::holdOpen() {
    AdState* s = AdState::Current();
    return s && s->hold;
}

std::shared_ptr<FullScreenAd> AdSdk::Showing() {
    AdState* s = AdState::Current();
    return s ? s->showing : nullptr;
}

// Zero means either no advert on screen or a countdown that has run out, as with one held open. If
// showEnds is 17, the answer at 15.5 is 1.5 and at 18 it is 0.
double AdSdk::SecondsLeft() {
    AdState* s = AdState::Current();
    if (!s || !s->showing) return 0;
    double left = s->showEnds - Time::realtimeSinceStartup();
    return left > 0 ? left : 0;
}

bool AdSdk::RewardEarned() {
    AdState* s = AdState::Current();
    return s && s->showing && s->rewardEarned;
}

void AdSdk::CloseShowing() {
    if (AdState* s = State()) s->CloseShowing();
}

void AdSdk::ClickShowing() {
    AdState* s = State();
    if (!s || !s->showing) return;
    // The click is bound to the advert showing now, so it cannot land on another one that opens
    // before delivery.
    s->Post([alive = std::weak_ptr<FullScreenAd>(s->showing)] {
        auto ad = alive.lock();
        if (ad && !ad->destroyed() && ad->events.clicked) ad->events.clicked();
    });
}

std::vector<std::shared_ptr<BannerView>> AdSdk::Banners() {
    std::vector<std::shared_ptr<BannerView>> out;
    if (AdState* s = AdState::Current())
        for (auto& w : s->banners)
            if (auto b = w.lock(); b && !b->destroyed()) out.push_back(b);
    return out;
}

int AdSdk::LoadCount(AdFormat format) {
    AdState* s = AdState::Current();
    return s ? s->loads[Slot(format)] : 0;
}

}  // namespace sky
