#include "game/level/LevelClock.hpp"

#include <gtest/gtest.h>

#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

// The references stand parked (never woken), so only the story panel they
// point at matters; the clock starter sits on a live entity of its own.
struct Starter {
    Starter(TestWorld& w, bool withStory, bool storyShown) {
        Entity* parked = w.Create("Parked");
        parked->SetActive(false);
        refs = parked->AddComponent<GamePlayReferences>();
        GamePlayReferences::Instance = refs;
        if (withStory) {
            story = w.Create("StoryPanel");
            story->SetActive(storyShown);
            refs->storyPanel = story;
        }
        w.Create("LevelClock")->AddComponent<LevelClock>();
    }
    ~Starter() { GamePlayReferences::Instance = nullptr; }
    GamePlayReferences* refs = nullptr;
    Entity* story = nullptr;
};

TEST_F(LevelTest, LevelClock_WakingStopsAClockTheLastSceneLeftRunning) {
    TestWorld w;
    Timer::timerIsRunning = true;
    Starter s(w, true, true);
    EXPECT_FALSE(Timer::timerIsRunning);
}

TEST_F(LevelTest, LevelClock_StartsWhenTheStoryCloses) {
    TestWorld w;
    Starter s(w, true, true);
    w.Frames(30);
    EXPECT_FALSE(Timer::timerIsRunning) << "the player is still reading";
    s.story->SetActive(false);
    w.Frame();
    EXPECT_TRUE(Timer::timerIsRunning);
}

TEST_F(LevelTest, LevelClock_WaitsForAStoryThatHasNotShownYet) {
    TestWorld w;
    Starter s(w, true, false);
    w.Frames(10);
    EXPECT_FALSE(Timer::timerIsRunning) << "a closed panel that never opened is not a read story";
    s.story->SetActive(true);
    w.Frames(5);
    EXPECT_FALSE(Timer::timerIsRunning);
    s.story->SetActive(false);
    w.Frame();
    EXPECT_TRUE(Timer::timerIsRunning);
}

TEST_F(LevelTest, LevelClock_WithoutAStoryStartsAtOnce) {
    TestWorld w;
    Starter s(w, false, false);
    w.Frame();
    EXPECT_TRUE(Timer::timerIsRunning);
}

TEST_F(LevelTest, LevelClock_StartsOnlyOnceSoALevelsEndKeepsItsClockStopped) {
    TestWorld w;
    Starter s(w, true, true);
    w.Frame();
    s.story->SetActive(false);
    w.Frame();
    ASSERT_TRUE(Timer::timerIsRunning);
    // The level's end stops the clock; the story showing again (a restart
    // panel, say) must not wind it up a second time.
    Timer::timerIsRunning = false;
    s.story->SetActive(true);
    w.Frame();
    s.story->SetActive(false);
    w.Frames(5);
    EXPECT_FALSE(Timer::timerIsRunning);
}

}  // namespace
}  // namespace sky::test
