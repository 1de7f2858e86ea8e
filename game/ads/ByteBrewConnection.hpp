#pragma once
#include <string>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace sky {

// The remote switches of the advert kinds: the analytics service's remote
// configuration can turn each kind off without a new release. Every switch is
// "true" until the remote values arrive; a switch is on only when its text is
// exactly "true". Lives from the start-up scene to the end of the run; the
// first one wins and a later copy destroys itself.
class ByteBrewConnection : public Component {
public:
    static inline ByteBrewConnection* instance = nullptr;
    static inline const ClassState classState{"ByteBrewConnection", instance};

    std::string BannerHandler = "true";        // "bannerDisplay"
    std::string BannerHandlerB2 = "true";      // "bannerDisplayB2"
    std::string CustomBannerHandler = "true";  // "customBannerDisplay"
    std::string InterstitialHandler = "true";  // "interstitialDisplay"
    std::string OpenAppHandler = "true";       // "openAppDisplay"
    bool connectionBuild = false;              // the remote values have arrived

    bool ReturnBannerState() const { return BannerHandler == "true"; }
    bool ReturnBannerB2State() const { return BannerHandlerB2 == "true"; }
    bool ReturnCustomBannerState() const { return CustomBannerHandler == "true"; }
    bool ReturnInterstitialState() const { return InterstitialHandler == "true"; }
    bool ReturnAppOpenState() const { return OpenAppHandler == "true"; }

    static constexpr double kFirstTry = 2;   // game seconds before each try
    static constexpr double kRetry = 15;     // game seconds after a try without values

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ByteBrewConnection"; }
    std::string DebugInfo() const override;

private:
    Routine EstablishRemoteConnection();
    void RemoteConfigUpdated();
};

}  // namespace sky
