/*
 * Takes one app-open controller from an empty start through a load, a show and a close to the next
 * load, on the simulated SDK's own timings.
 */
#include "game/ads/AppOpenAdController.hpp"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

TEST(AppOpenAdController, StartsTheNetworkKeepsOneAdvertAndReloadsAfterEachClose) {
    TestWorld world;
    auto* c = world.Create("AppOpen")->AddComponent<AppOpenAdController>();
    c->ShowAppOpenAd();
    EXPECT_EQ(world.log().Count(LogLevel::Error), 1) << "nothing held yet: an error and nothing else";
    EXPECT_EQ(AdSdk::LoadCount(AdFormat::AppOpen), 0);
    // Initialisation and the load run one after the other, so both waits are added.
    world.RealSeconds(AdSdk::tuning().initSeconds + AdSdk::tuning().loadSeconds + 0.2);
    ASSERT_TRUE(c->IsAdAvailable());
    c->ShowAppOpenAd();
    world.Frame();
    EXPECT_EQ(AdSdk::Showing(), c->appOpenAd);
    AdSdk::CloseShowing();
    world.RealSeconds(AdSdk::tuning().loadSeconds + 0.1);
    // One load came from the start and one from the close.
    EXPECT_EQ(AdSdk::LoadCount(AdFormat::AppOpen), 2);
    ASSERT_TRUE(c->IsAdAvailable());
    EXPECT_TRUE(c->appOpenAd->CanShow()) << "a fresh advert waits";
}

}  // namespace
}  // namespace sky::test
