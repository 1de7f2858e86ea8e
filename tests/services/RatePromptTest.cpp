/*
 * Drives the rating prompt through its counters and through taps on its panel. A request opens the
 * panel only when at least three events were counted, three requests have passed since the last
 * showing, no panel is open and the player has not chosen to rate. The counters sit in the
 * settings store, so tests either build them up by calls or write them directly to start partway
 * through.
 */
#include "services/RatePrompt.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// Presses and releases at the middle of the button, as a finger would. Run a frame after opening
// the panel before calling this, as the tests here do. The ASSERT leaves only this helper, so the
// calling test carries on after a missing button.
void Tap(TestWorld& w, const char* path) {
    Entity* e = Entity::Find(path);
    ASSERT_NE(e, nullptr) << path;
    Vector2 p = e->GetComponent<RectTransform>()->ScreenCenter();
    Input::QueuePointer({PointerPhase::Down, 1, p});
    Input::QueuePointer({PointerPhase::Up, 1, p});
    w.Frame();
    w.Frame();  // the closed panel is gone at the end of the frame
}

TEST(RatePromptTest, RatePrompt_ShowsAtMostOnceEveryFewRequestsOnceEnoughEventsWereCounted) {
    struct Case {
        int events;
        const char* shownOn;  // one mark per request: x shown, . not
    };
    // With 3 events, requests 1 and 2 are refused, the 3rd shows, and the next showing is due at 3
    // + 3 = 6. Requests are counted even while there are too few events, so the total is 9 in
    // every row.
    const Case cases[] = {
        {0, "........."},  // the player has not played enough to be asked
        {2, "........."},
        {3, "..x..x..x"},
        {9, "..x..x..x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        TestWorld w;
        SettingsStore& store = w.store();
        for (int i = 0; i < c.events; ++i) RatePrompt::CountEvent();
        EXPECT_EQ(store.GetInt(RatePrompt::kEventsKey), c.events);
        std::string marks;
        for (int i = 0; i < 9; ++i) {
            marks += RatePrompt::Show() ? 'x' : '.';
            EXPECT_EQ(RatePrompt::isShowing(), marks.back() == 'x');
            // The panel is closed before the next request, since an open one would refuse it
            // whatever the counts say.
            if (RatePrompt::isShowing()) RatePrompt::Later();
            w.Frame();
        }
        EXPECT_EQ(marks, c.shownOn);
        EXPECT_EQ(store.GetInt(RatePrompt::kRequestsKey), 9);
    }
}

TEST(RatePromptTest, RatePrompt_TheCountsLiveInTheStoreSoTheIntervalSpansRuns) {
    TestWorld w;
    SettingsStore& store = w.store();
    store.SetInt(RatePrompt::kEventsKey, 5);
    store.SetInt(RatePrompt::kRequestsKey, 4);
    // The 5th request is 5 - 3 = 2 after the last showing and is refused; the 6th is 3 after it
    // and shows.
    store.SetInt(RatePrompt::kLastShownKey, 3);  // shown on the 3rd completion of an earlier run
    EXPECT_FALSE(RatePrompt::Show());             // 5th
    EXPECT_TRUE(RatePrompt::Show());              // 6th
    EXPECT_EQ(store.GetInt(RatePrompt::kLastShownKey), 6);
}

TEST(RatePromptTest, RatePrompt_ThePanelsButtonsCloseItAndRatingEndsTheAsking) {
    TestWorld w;
    SettingsStore& store = w.store();
    // Two requests are already on record, so the first Show is the 3rd and opens the panel.
    store.SetInt(RatePrompt::kEventsKey, 3);
    store.SetInt(RatePrompt::kRequestsKey, 2);
    ASSERT_TRUE(RatePrompt::Show());
    w.Frame();
    ASSERT_NE(Entity::Find("RatePrompt/Panel/Later"), nullptr);
    EXPECT_FALSE(RatePrompt::Show()) << "a request while it is open adds no second panel";
    Tap(w, "RatePrompt/Panel/Later");
    EXPECT_FALSE(RatePrompt::isShowing());
    EXPECT_EQ(Entity::Find("RatePrompt"), nullptr);
    EXPECT_EQ(store.GetInt(RatePrompt::kRatedKey), 0);

    // The request refused while the panel was open counted as the 4th, so these are the 5th and
    // 6th, and the 6th is three after the showing on the 3rd.
    for (int i = 0; i < 2; ++i) RatePrompt::Show();
    ASSERT_TRUE(RatePrompt::isShowing());
    w.Frame();
    Tap(w, "RatePrompt/Panel/Rate");
    EXPECT_FALSE(RatePrompt::isShowing());
    EXPECT_EQ(store.GetInt(RatePrompt::kRatedKey), 1);
    EXPECT_TRUE(w.log().Contains("rate prompt: the player chose to rate the game"));
    // Nine requests span three intervals, so a prompt that was merely waiting its turn would have
    // appeared.
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(RatePrompt::Show());
}

TEST(RatePromptTest, RatePrompt_ThePanelBelongsToTheSceneItOpenedIn) {
    TestWorld w;
    w.store().SetInt(RatePrompt::kEventsKey, 3);
    w.LoadScenes({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
    for (int i = 0; i < 3; ++i) RatePrompt::Show();
    ASSERT_TRUE(RatePrompt::isShowing());
    EXPECT_GT(RatePrompt::panel()->GetComponent<Canvas>()->sortOrder, 100) << "drawn over the game's panels";
    // The panel is left open on purpose: the scene change has to take it away without Later or
    // Rate.
    SceneManager::LoadScene("B");
    w.Frame();
    EXPECT_FALSE(RatePrompt::isShowing());
}

}  // namespace
}  // namespace sky::test
