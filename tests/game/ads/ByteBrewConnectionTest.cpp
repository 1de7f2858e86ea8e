/*
 * Checks how the display switches read their remote values, and that they stay on while none have
 * arrived. The values come from a config file in the analytics data folder, and game time drives
 * the connection attempts.
 */
#include "game/ads/ByteBrewConnection.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/ads/AdsTestWorld.hpp"

namespace sky::test {
namespace {

TEST(ByteBrewConnection, OnlyTheExactTextTrueSwitchesAKindOn) {
    TestWorld world;
    world.store();
    // The file must exist before the first attempt reads it. "TRUE" differs from "true" only in
    // case and still switches its kind off.
    std::ofstream(AnalyticsService::DataFolder() / AnalyticsService::kConfigFileName)
        << R"({"bannerDisplay": "False", "interstitialDisplay": "TRUE", "openAppDisplay": "false",
             "customBannerDisplay": "true"})";
    auto* c = world.Create("ByteBrewConnection")->AddComponent<ByteBrewConnection>();
    world.Frame();
    EXPECT_TRUE(c->ReturnBannerState() && c->ReturnInterstitialState()) << "every kind is on until values arrive";
    world.GameSeconds(ByteBrewConnection::kFirstTry + 0.2);
    ASSERT_TRUE(c->connectionBuild);
    EXPECT_FALSE(c->ReturnBannerState());
    EXPECT_FALSE(c->ReturnInterstitialState());
    EXPECT_FALSE(c->ReturnAppOpenState());
    EXPECT_TRUE(c->ReturnCustomBannerState());
    EXPECT_TRUE(c->ReturnBannerB2State()) << "a missing key reads as true";
}

TEST(ByteBrewConnection, OfflineTheSwitchesStayOnAndTheServiceIsAskedAgainOnceOnline) {
    TestWorld world;
    world.store();
    Device::SetReachable(false);
    auto* c = world.Create("ByteBrewConnection")->AddComponent<ByteBrewConnection>();
    // Forty seconds offline cover several attempts, none of which may start the service.
    world.GameSeconds(40);
    EXPECT_FALSE(c->connectionBuild);
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    Device::SetReachable(true);
    // The sum covers whichever wait was pending when the network came back.
    world.GameSeconds(ByteBrewConnection::kFirstTry + ByteBrewConnection::kRetry + 1);
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    EXPECT_TRUE(c->connectionBuild);
}

}  // namespace
}  // namespace sky::test
