#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "services/AdSdk.hpp"
#include "services/ConsentSdk.hpp"
#include "services/SecondAdNetwork.hpp"
#include "services/detail/AdScreens.hpp"

namespace sky::detail {

// The advertising networks and the consent service of one engine. It takes
// part in the frame so that every callback of theirs runs on the main thread
// between the components' updates.
class AdState final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::AdEvents;
    static AdState* Current();
    // The same for a call from one of the stand-ins, named in the one warning
    // it logs when no engine runs (the call is then ignored).
    static AdState* For(const char* service);

    // Runs `fn` at the next frame, or once `seconds` of real time have passed.
    void Post(std::function<void()> fn);
    void After(double seconds, std::function<void()> fn);
    // Whether the next load of `format` finds an advert (the fill rate, spread
    // evenly over the loads: a share of 0.5 fills every other load).
    bool Fills(int slot, double share);

    void OnAfterUpdate() override;

    // Main network.
    AdSdk::Tuning tuning;
    bool eventsOnMainThread = false;
    enum class Phase { Idle, Initializing, Ready } phase = Phase::Idle;
    std::vector<std::function<void()>> initCallbacks;
    bool failLoad[kAdFormats] = {};
    bool failShow[kAdFormats] = {};
    int loads[kAdFormats] = {};
    int serial = 0;
    bool hold = false;
    std::shared_ptr<FullScreenAd> showing;
    double showEnds = 0;
    bool rewardEarned = false;
    std::function<void()> onReward;
    std::vector<std::weak_ptr<BannerView>> banners;
    void CloseShowing();
    void CountdownEnded();

    // Second network.
    bool secondPresent = true;
    bool secondSupported = true;
    bool secondInitializing = false;
    bool secondInitialized = false;
    bool secondFailInit = false;
    bool secondFailShow = false;
    double secondFill = 1;
    std::string secondGameId;
    bool secondTestMode = false;
    std::set<std::string> secondLoaded;
    std::string secondShowing;
    SecondAdNetwork::Listener* secondShowListener = nullptr;
    double secondEnds = 0;
    std::set<SecondAdNetwork::Listener*> liveListeners;
    void SecondFinish(SecondAdNetwork::Completion state);

    // Consent.
    ConsentSdk::Region region = ConsentSdk::Region::NotRequired;
    std::optional<std::string> updateError;
    std::optional<std::string> formError;
    bool formOffered = false;  // a form even where none is required
    bool formOpen = false;
    int formSerial = 0;
    ConsentSdk::Done formDone;
    int statusInMemory = ConsentSdk::Unknown;
    int Status() const;
    void SetStatus(int status);

private:
    struct Timed {
        double at;
        std::function<void()> fn;
    };
    std::vector<std::function<void()>> posted_;
    std::vector<Timed> timers_;
    AdScreens screens_;
    int fillCounts_[kAdFormats + 1] = {};
};

}  // namespace sky::detail
