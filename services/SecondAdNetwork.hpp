#pragma once
#include <string>

namespace sky {

// The second advertising network, a fallback source of interstitials and
// rewarded adverts, addressed by placement id. Like the main network it is
// a local stand-in: loads take the main network's load time, an advert stays
// on screen for its advert time unless held, and its listener is called on
// the main thread. It may be absent or unsupported on a device: then it never
// initialises.
class SecondAdNetwork {
public:
    enum class Completion { Completed, Skipped };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnInitializationComplete() {}
        virtual void OnInitializationFailed(const std::string& /*message*/) {}
        virtual void OnAdLoaded(const std::string& /*placement*/) {}
        virtual void OnAdFailedToLoad(const std::string& /*placement*/, const std::string& /*message*/) {}
        virtual void OnShowFailure(const std::string& /*placement*/, const std::string& /*message*/) {}
        virtual void OnShowStart(const std::string& /*placement*/) {}
        virtual void OnShowClick(const std::string& /*placement*/) {}
        virtual void OnShowComplete(const std::string& /*placement*/, Completion /*state*/) {}
    };

    static bool IsInitialized();
    static bool IsSupported();
    static void Initialize(const std::string& gameId, bool testMode, Listener* listener);
    static void Load(const std::string& placement, Listener* listener);
    static void Show(const std::string& placement, Listener* listener);
    // A listener going away: nothing more is delivered to it.
    static void Forget(Listener* listener);

    // For tests and scripts.
    static void SetPresent(bool present);
    static void SetSupported(bool supported);
    static void SetFill(double share);
    static void FailNextShow();
    static void FailInitialization(bool fail);
    // The placement on screen ("" when none), the player skipping or finishing it, tapping it.
    static std::string Showing();
    static void Finish(Completion state);
    static void Click();
    static const std::string& gameId();
    static bool testMode();
};

}  // namespace sky
