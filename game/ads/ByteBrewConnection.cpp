#include "game/ads/ByteBrewConnection.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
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
        // Each try registers again while the service is up and no values have
        // come; a callback that finds this component gone does nothing.
        if (AnalyticsService::IsInitialized()) {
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
    StopAllCoroutines();
}

// Asked every frame until it is up; a call while it is still initialising
// changes nothing in the service.
void ByteBrewConnection::Update() {
    if (!AnalyticsService::IsInitialized() && Device::internetReachability() != NetworkReachability::NotReachable)
        AnalyticsService::Initialize();
}

std::string ByteBrewConnection::DebugInfo() const {
    return (connectionBuild ? "remote " : "waiting ") + BannerHandler + "/" + BannerHandlerB2 + "/" +
           CustomBannerHandler + "/" + InterstitialHandler + "/" + OpenAppHandler;
}

}  // namespace sky
