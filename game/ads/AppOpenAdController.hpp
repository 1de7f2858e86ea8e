#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "services/AdSdk.hpp"

namespace sky {

// A standalone keeper of one app-open advert: starts the advertising network
// by itself and keeps an advert loaded. Nothing in the game shows it; the ad
// manager keeps its own.
class AppOpenAdController : public Component {
public:
    std::string _adUnitId = "test-app-open";
    std::shared_ptr<FullScreenAd> appOpenAd;
    bool IsAdAvailable() const { return appOpenAd != nullptr; }

    void LoadAppOpenAd();
    void ShowAppOpenAd();

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AppOpenAdController"; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sky
