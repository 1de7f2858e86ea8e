#include "game/ads/MobAdsNetwork.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/device/Device.hpp"

namespace sky {

MobAdsNetwork* MobAdsNetwork::Instance() {
    if (instance) return instance;
    for (MobAdsNetwork* found : Entity::FindAllByType<MobAdsNetwork>())
        if (!found->destroyRequested() && !found->entity().destroyRequested()) {
            instance = found;
            return instance;
        }
    Entity* e = Entity::Create("MobAdsNetwork");
    MobAdsNetwork* made = e->AddComponent<MobAdsNetwork>();
    if (!instance) instance = made;
    return instance;
}

void MobAdsNetwork::Awake() {
    DontDestroyOnLoad(&entity());
    if (instance && instance != this) {
        Destroy(&entity());
        return;
    }
    instance = this;
}

void MobAdsNetwork::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Until the formats are built, nothing is ever loaded: shows find nothing and
// a rewarded request fails at once, as with no advert source.
void MobAdsNetwork::ShowInterstitial(const std::string&) {}
void MobAdsNetwork::ShowRewardedAd(std::function<void()>, std::function<void()> Fail, const std::string&) {
    if (Fail) Fail();
}
void MobAdsNetwork::ShowBanner() {}
void MobAdsNetwork::HideBanner() {}
void MobAdsNetwork::ShowCustomBanner() {}
void MobAdsNetwork::HideCustomBanner() {}
void MobAdsNetwork::RateUs() { Device::OpenURL("market://details?id=" + PackageName); }

}  // namespace sky
