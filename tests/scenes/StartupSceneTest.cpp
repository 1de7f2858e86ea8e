#include "scenes/Startup.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "scenes/BuildList.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

TEST(StartupScene, OpensTheBuildAndLeadsToTheMainMenuAfterThreeRealSecondsWhateverTheTimeScale) {
    TestWorld w;
    w.store();
    auto list = BuildList(ShippedContent());
    ASSERT_EQ(list[0].name, "Startup");
    ASSERT_EQ(list[1].name, "MainMenu");
    w.LoadScenes(list, 0);
    w.Frame();
    MobAdsNetwork* ads = MobAdsNetwork::instance;
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(ByteBrewAnalytics::instance, nullptr);
    ASSERT_NE(Entity::Find("Startup/Splash/Title"), nullptr);
    Time::timeScale = 0;  // real time, not game time
    w.RealSeconds(2.9);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Startup");
    w.RealSeconds(0.2);
    w.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    // The ad manager and the analytics wrapper stay for the run.
    EXPECT_EQ(MobAdsNetwork::instance, ads);
    EXPECT_NE(ByteBrewAnalytics::instance, nullptr);
    w.RealSeconds(5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu") << "the menu is loaded once";
}

TEST(StartupScene, ASecondVisitKeepsTheFirstAdManagerAndStillLeadsOn) {
    TestWorld w;
    w.store();
    w.LoadScenes(BuildList(ShippedContent()), 0);
    w.Frame();
    MobAdsNetwork* first = MobAdsNetwork::instance;
    w.RealSeconds(3.2);
    SceneManager::LoadScene(0);
    w.Frames(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Startup");
    EXPECT_EQ(MobAdsNetwork::instance, first);
    EXPECT_EQ(Entity::FindAllByType<MobAdsNetwork>().size(), 1u);
    w.RealSeconds(3.2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
}

}  // namespace
}  // namespace sky
