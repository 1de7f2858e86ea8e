// A player's way through the level's panels, with the demo pilot flying the
// level to its end: NEXT, RETRY, MENU and the double-reward offer, each
// tapped where a player would tap it.
#include <gtest/gtest.h>

#include <string>

#include "driver/pilot/Pilot.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransformUtility.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "scenes/BuildList.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

bool Shown(const std::string& path) {
    Entity* e = Entity::Find(path);
    return e && e->activeInHierarchy();
}

// A tap at the button's centre, as a finger would: it must reach the button.
void Tap(TestWorld& w, const std::string& path) {
    Entity* e = Entity::Find(path);
    ASSERT_NE(e, nullptr) << path;
    Vector2 at;
    ASSERT_TRUE(RectTransformUtility::ScreenCenterOf(e, at)) << path;
    Entity* top = EventSystem::Current().Raycast(at);
    ASSERT_TRUE(top && top->IsChildOf(*e)) << path << " is covered by " << (top ? top->Path() : "nothing");
    Input::QueuePointer({PointerPhase::Down, 0, at});
    Input::QueuePointer({PointerPhase::Up, 0, at});
    w.Frame();
}

// The demo pilot flies until the level's outcome panel shows.
driver::MissionReader::Outcome Fly(TestWorld& w, double gameSeconds) {
    driver::Pilot pilot;
    const double start = Time::timeAsDouble;
    while (Time::timeAsDouble - start < gameSeconds) {
        pilot.Step();
        w.Frame();
        const auto outcome = pilot.reader().LevelOutcome();
        if (outcome != driver::MissionReader::Outcome::Playing) return outcome;
    }
    return driver::MissionReader::Outcome::Playing;
}

void Open(TestWorld& w, int mode, int level) {
    w.store().SetInt("Mode", mode);
    w.store().SetInt("CurrentLevel" + std::to_string(mode), level);
    w.store().SetInt("Level" + std::to_string(mode), level);
    w.store().SetInt("Player", 2);
    w.LoadScenes(BuildList(ShippedContent()), 5);
    w.Frame();
}

TEST(LevelFlow, FinishedLevelNextLevelFailedRetryAndMenu) {
    TestWorld w;
    Open(w, 1, 3);
    ASSERT_EQ(Fly(w, 400), driver::MissionReader::Outcome::Complete);
    ASSERT_TRUE(Shown("Gameplay/Panels/LevelComplete"));
    Tap(w, "Gameplay/Panels/LevelComplete/Buttons/Next");
    EXPECT_EQ(w.store().GetInt("CurrentLevel1"), 4);
    EXPECT_TRUE(Shown("Gameplay/Panels/NextLevelLoadScreen"));
    w.GameSeconds(4.7);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Gameplay");
    EXPECT_TRUE(Shown("Gameplay/Levels/Level4"));
    EXPECT_FALSE(Shown("Gameplay/Panels/NextLevelLoadScreen"));

    // Against the Clock, flown too slowly: nobody flies, the clock runs out.
    w.GameSeconds(200);
    ASSERT_TRUE(Shown("Gameplay/Panels/LevelFailed"));
    Tap(w, "Gameplay/Panels/LevelFailed/Buttons/Restart");
    EXPECT_TRUE(w.log().Contains("Restarted in Flight_Sim level number 4"));
    w.GameSeconds(4.7);
    EXPECT_TRUE(Shown("Gameplay/Levels/Level4"));
    EXPECT_FALSE(Shown("Gameplay/Panels/LevelFailed"));
    w.GameSeconds(200);
    ASSERT_TRUE(Shown("Gameplay/Panels/LevelFailed"));
    Tap(w, "Gameplay/Panels/LevelFailed/Buttons/Menu");
    w.GameSeconds(4.7);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(w.store().GetInt("CurrentLevel1"), 4);
}

TEST(LevelFlow, DoubleRewardOfferIsTakenOnceAndAnAdvertThatCannotShowPaysNothing) {
    // No advert is ever loaded yet, so the rewarded request fails at once:
    // the player sees the no-internet dialog and keeps the single reward.
    TestWorld w;
    Open(w, 2, 6);
    ASSERT_EQ(Fly(w, 200), driver::MissionReader::Outcome::Complete);
    const int paid = w.store().GetInt("Coins");
    EXPECT_GT(paid, 0);
    const std::string offer = "Gameplay/Panels/LevelComplete/Buttons/DoubleReward";
    Tap(w, offer);
    EXPECT_FALSE(Entity::Find(offer)->GetComponent<Button>()->interactable);
    ASSERT_TRUE(Shown("Gameplay/Panels/WatchAd"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    Tap(w, "Gameplay/Panels/WatchAd/Buttons/Watch");
    ASSERT_TRUE(Shown("Gameplay/Panels/NoInternet"));
    Tap(w, "Gameplay/Panels/NoInternet/Buttons/OK");
    EXPECT_FALSE(Shown("Gameplay/Panels/WatchAd"));
    EXPECT_FALSE(Shown("Gameplay/Panels/NoInternet"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    // A second tap on the spent offer does nothing.
    Tap(w, offer);
    EXPECT_FALSE(Shown("Gameplay/Panels/WatchAd"));
    w.Frames(5);
    EXPECT_EQ(w.store().GetInt("Coins"), paid);
}

TEST(LevelFlow, PauseResumeAndTheStoryOk) {
    TestWorld w;
    Open(w, 1, 1);
    w.GameSeconds(3.5);
    ASSERT_TRUE(Shown("Gameplay/Panels/Story/OK"));
    Tap(w, "Gameplay/Panels/Story/OK");
    EXPECT_FALSE(Shown("Gameplay/Panels/Story"));
    Tap(w, "Gameplay/Hud/Pause");
    EXPECT_TRUE(Shown("Gameplay/Panels/Pause"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    Tap(w, "Gameplay/Panels/Pause/Buttons/Resume");
    EXPECT_FALSE(Shown("Gameplay/Panels/Pause"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace sky
