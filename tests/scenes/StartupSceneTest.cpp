#include "scenes/Startup.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/ads/ByteBrewConnection.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "scenes/BuildList.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// The shipped settings: consent not required, the device online. The ad
// manager's start-up sequence is the only way on: the menu 5 real-time
// seconds after adverts are started, whatever the time scale, and only once.
TEST(StartupScene, OpensTheBuildAndTheAdManagerLeadsToTheMainMenuAfterFiveRealSeconds) {
    TestWorld w;
    w.store();
    auto list = BuildList(ShippedContent());
    ASSERT_EQ(list[0].name, "Startup");
    ASSERT_EQ(list[1].name, "MainMenu");
    w.LoadScenes(list, 0);
    w.Frame();
    MobAdsNetwork* ads = MobAdsNetwork::instance;
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(ads->_consentController, nullptr);
    ASSERT_NE(ByteBrewConnection::instance, nullptr);
    ASSERT_NE(ByteBrewAnalytics::instance, nullptr);
    ASSERT_NE(Entity::Find("Startup/Splash/Title"), nullptr);
    Time::timeScale = 0;  // real time, not game time
    w.RealSeconds(4.8);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
    w.RealSeconds(0.4);
    w.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_TRUE(ads->initialized) << "online with consent not required, the adverts are started";
    // The services stay for the run.
    EXPECT_EQ(MobAdsNetwork::instance, ads);
    EXPECT_NE(ByteBrewConnection::instance, nullptr);
    EXPECT_NE(ByteBrewAnalytics::instance, nullptr);
    SceneManager::LoadScene("Gameplay");
    w.Frames(2);
    w.RealSeconds(10);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Gameplay") << "the menu is loaded once";
}

// A first start offline: the consent update fails, no decision is stored, so
// no advert is started and the menu comes 3 real-time seconds later.
TEST(StartupScene, FirstStartOfflineGoesOnWithoutAdvertsAfterThreeRealSeconds) {
    TestWorld w;
    w.store();
    Device::SetReachable(false);
    w.LoadScenes(BuildList(ShippedContent()), 0);
    w.Frame();
    w.RealSeconds(2.8);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
    w.RealSeconds(0.4);
    w.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_FALSE(MobAdsNetwork::instance->initialized);
    EXPECT_EQ(w.store().GetInt("Consent", -1), 0);
}

TEST(StartupScene, ASecondVisitKeepsTheFirstAdManager) {
    TestWorld w;
    w.store();
    w.LoadScenes(BuildList(ShippedContent()), 0);
    w.Frame();
    MobAdsNetwork* first = MobAdsNetwork::instance;
    w.RealSeconds(5.2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    SceneManager::LoadScene(0);
    w.Frames(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Startup");
    EXPECT_EQ(MobAdsNetwork::instance, first);
    EXPECT_EQ(Entity::FindAllByType<MobAdsNetwork>().size(), 1u);
    EXPECT_EQ(Entity::FindAllByType<ByteBrewConnection>().size(), 1u);
}

}  // namespace
}  // namespace sky
