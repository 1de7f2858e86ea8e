#include "game/ads/ByteBrewConnection.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"
#include "services/AnalyticsService.hpp"

namespace sky {

void ByteBrewConnection::Awake() {
    DontDestroyOnLoad(&entity());
    if (instance && instance != this) {
        Destroy(&entity());
        return;
    }
    instance = this;
}

void ByteBrewConnection::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ByteBrewConnection::Start() {
    BannerHandler = BannerHandlerB2 = CustomBannerHandler = InterstitialHandler = OpenAppHandler = "true";
    StartCoroutine(EstablishRemoteConnection());
}

Routine ByteBrewConnection::EstablishRemoteConnection() {
    for (;;) {
        co_await Wait::Seconds(kFirstTry);
        // The service keeps every callback it is given; one is enough to hear
        // each configuration it fetches.
        if (AnalyticsService::IsInitialized() && !listening_) {
            listening_ = true;
            ByteBrewConnection* self = this;
            Entity* owner = &entity();
            AnalyticsService::OnConfigUpdated([self, owner] {
                if (instance == self && !owner->destroyRequested()) self->RemoteConfigUpdated();
            });
        }
        if (connectionBuild) co_return;
        co_await Wait::Seconds(kRetry);
    }
}

void ByteBrewConnection::RemoteConfigUpdated() {
    connectionBuild = true;
    BannerHandler = AnalyticsService::ConfigValue("bannerDisplay", "true");
    BannerHandlerB2 = AnalyticsService::ConfigValue("bannerDisplayB2", "true");
    CustomBannerHandler = AnalyticsService::ConfigValue("customBannerDisplay", "true");
    InterstitialHandler = AnalyticsService::ConfigValue("interstitialDisplay", "true");
    OpenAppHandler = AnalyticsService::ConfigValue("openAppDisplay", "true");
    Log::Info("ByteBrew remote configuration: banner {}, bannerB2 {}, custom banner {}, interstitial {}, app open {}",
              BannerHandler, BannerHandlerB2, CustomBannerHandler, InterstitialHandler, OpenAppHandler);
    StopAllCoroutines();
}

void ByteBrewConnection::Update() {
    if (!AnalyticsService::IsInitialized() && !AnalyticsService::IsInitializing() &&
        Device::internetReachability() != NetworkReachability::NotReachable)
        AnalyticsService::Initialize();
}

std::string ByteBrewConnection::DebugInfo() const {
    return (connectionBuild ? "remote " : "waiting ") + BannerHandler + "/" + BannerHandlerB2 + "/" +
           CustomBannerHandler + "/" + InterstitialHandler + "/" + OpenAppHandler;
}

}  // namespace sky
