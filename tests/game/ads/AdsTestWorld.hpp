#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/device/Device.hpp"
#include "game/ads/ByteBrewConnection.hpp"
#include "game/ads/ConsentController.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "services/AnalyticsService.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {

// A start-up scene holding the ad manager, the switches, the analytics
// reporter and the consent controller, and a main menu that counts its loads.
struct AdsWorld {
    TestWorld world;
    MobAdsNetwork* ads = nullptr;
    ByteBrewConnection* switches = nullptr;
    std::vector<double> menuLoadedAt;  // real seconds since the start-up scene was built

    explicit AdsWorld(const std::function<void(MobAdsNetwork&)>& setUp = {}, bool withSwitches = true) {
        world.store();
        const double t0 = Time::realtimeSinceStartup();
        world.LoadScenes({{"Startup",
                           [=, this](Scene&) {
                               Entity* e = Entity::Create("Startup");
                               ads = e->AddComponent<MobAdsNetwork>();
                               ads->_consentController = e->AddComponent<ConsentController>();
                               if (withSwitches) switches = e->AddComponent<ByteBrewConnection>();
                               e->AddComponent<ByteBrewAnalytics>();
                               if (setUp) setUp(*ads);
                           }},
                          {"MainMenu", [=, this](Scene&) {
                               menuLoadedAt.push_back(Time::realtimeSinceStartup() - t0);
                               Entity::Create("Menu");
                           }}});
    }

    // Lets the start-up run until the adverts of every format have loaded.
    void UntilLoaded() { world.RealSeconds(ads->standIns.sdk.initSeconds + ads->standIns.sdk.loadSeconds + 0.2); }
    void Seconds(double s) { world.RealSeconds(s); }

    // The ad events delivered so far, as (adType, location, adId, provider).
    std::vector<std::vector<std::string>> AdEvents() const {
        std::vector<std::vector<std::string>> out;
        for (const std::string& line : AnalyticsService::DeliveredLines()) {
            auto j = nlohmann::json::parse(line);
            if (j["kind"] == "ad")
                out.push_back({j["adType"].get<std::string>(), j["location"].get<std::string>(),
                               j["adId"].get<std::string>(), j["provider"].get<std::string>()});
        }
        return out;
    }
};

}  // namespace sky::test
