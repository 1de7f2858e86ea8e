/*
 * Builds a level list of ten buttons and checks which levels are open, what a tap does, how an
 * advert unlocks a level and how the sound setting is applied. The number of open levels is stored
 * per mode, so LevelScreen writes the mode and that number before it adds the component. A tap
 * goes through LevelSelected, which records the choice and loads an open level after a delay; an
 * advert's reward later refers to that recorded choice. Settings a test needs at entry must be
 * stored before the LevelScreen is made.
 */
#include "game/menu/LevelSelection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "tests/game/menu/ShopTestKit.hpp"

namespace sky::test {
namespace {

// The screen as the builder lays it out: ten buttons, each with its lock
// marker (child 0, hidden), its number (1) and the two advert badges (2, 3).
struct LevelScreen {
    LevelSelection* levels = nullptr;
    // In level order from index 0, so level 1 is at index 0.
    std::vector<Button*> buttons;
    Entity* loadScreen = nullptr;
    Entity* noInternet = nullptr;
    Entity* watchAd = nullptr;
    AudioSource* chosen = nullptr;
    ScrollRect* scroll = nullptr;
    Animator* intro = nullptr;

    LevelScreen(TestWorld& w, int mode, int open) {
        w.store().SetInt("Mode", mode);
        // Mode 2 with three open levels is stored as Level2 = 3. With open at 0 the key stays
        // absent, as on a first visit.
        if (open > 0) w.store().SetInt("Level" + std::to_string(mode), open);
        Entity* root = w.Create("LevelSelection");
        Entity* list = w.Create("List", root);
        scroll = list->AddComponent<ScrollRect>();
        intro = list->AddComponent<Animator>();
        for (int i = 1; i <= 10; ++i) {
            Entity* b = w.Create("Level" + std::to_string(i), list);
            // The order of these four children matters, because the screen and Part find them by
            // index and not by name.
            Hidden(w, "Lock", b);
            w.Create("Number", b);
            w.Create("AdBadge", b);
            w.Create("AdVeil", b);
            buttons.push_back(b->AddComponent<Button>());
        }
        loadScreen = Hidden(w, "LoadScreen", root);
        noInternet = Hidden(w, "NoInternet", root);
        watchAd = Hidden(w, "WatchAd", root);
        chosen = Sound(w, "LevelSelectSound", root);
        levels = root->AddComponent<LevelSelection>();
        levels->Levels = buttons;
        levels->scrollRect = scroll;
        levels->animator = intro;
        levels->LoadScreen = loadScreen;
        levels->NoInternet = noInternet;
        levels->WatchAd = watchAd;
        levels->LevelSelectSound = chosen;
        // Runs once the component has its references, so the screen can set up its buttons from
        // them.
        w.Frame();
    }
    // Takes a level from 1 to 10 and a child index from 0 to 3. The level isn't checked: 0 would
    // wrap round to a huge index.
    Entity* Part(int level, int child) const {
        return &buttons[static_cast<std::size_t>(level - 1)]->transform().GetChild(child)->entity();
    }
    // The levels whose lock marker shows.
    std::vector<int> Marked() const {
        std::vector<int> out;
        for (int level = 1; level <= 10; ++level)
            if (Shown(Part(level, LevelSelection::kLockMarker))) out.push_back(level);
        return out;
    }
};

TEST(LevelSelectionTest, LevelSelection_LockMarkersShowOnEveryLevelPastTheOpenOnes) {
    struct Case {
        int mode, open;  // open 0: nothing stored
        std::vector<int> marked;
    };
    // With nothing stored, level 1 still counts as open and the markers start at 2. With all ten
    // open the list of markers is empty.
    const std::vector<Case> cases = {
        {1, 0, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {2, 3, {4, 5, 6, 7, 8, 9, 10}},
        {1, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", open " << c.open);
        TestWorld w;
        LevelScreen s(w, c.mode, c.open);
        EXPECT_EQ(s.Marked(), c.marked);
    }
}

TEST(LevelSelectionTest, LevelSelection_TheListScrollsOnlyAfterItsIntro) {
    TestWorld w;
    LevelScreen s(w, 1, 1);
    EXPECT_FALSE(s.scroll->enabled());
    // The intro lasts about three seconds: at 2.9 s the list is still held, and at 3.1 s it
    // scrolls and the animator is off.
    w.GameSeconds(2.9);
    EXPECT_FALSE(s.scroll->enabled());
    w.GameSeconds(0.2);
    EXPECT_TRUE(s.scroll->enabled());
    EXPECT_FALSE(s.intro->enabled());
}

TEST(LevelSelectionTest, LevelSelection_AnOpenLevelLoadsAfterItsSoundALockedOneOnlyStoresTheChoice) {
    struct Case {
        int level;
        float vibration;
        bool loads;
    };
    // Three levels are open in mode 2, so 3 is the last that loads, and 5 and 10 are locked. The
    // vibration setting counts as on at 2 and off at 1, and is varied among both open and locked
    // levels.
    const Case cases[] = {{1, 2.0f, true}, {3, 1.0f, true}, {5, 2.0f, false}, {10, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        TestWorld w;
        w.store().SetFloat("Vibration", c.vibration);
        LevelScreen s(w, 2, 3);
        // The counter belongs to the device, so only the difference from here on is the tap's own.
        const int vibrations = Device::vibrationCount();
        s.levels->LevelSelected(c.level);
        EXPECT_EQ(LevelSelection::SelectedLevel, c.level);
        // The key ends in the mode, here 2, and is written for a locked level too.
        EXPECT_EQ(w.store().GetInt("CurrentLevel2", 0), c.level);
        EXPECT_EQ(Device::vibrationCount() - vibrations, c.vibration == 2.0f ? 1 : 0);
        EXPECT_EQ(s.chosen->isPlaying(), c.loads);
        // The load screen comes between 0.25 s and 0.35 s after the tap. For a locked level the
        // second check proves that it stays away.
        w.GameSeconds(0.25);
        EXPECT_FALSE(Shown(s.loadScreen)) << "the choice sound is heard first";
        w.GameSeconds(0.1);
        EXPECT_EQ(Shown(s.loadScreen), c.loads);
    }
}

TEST(LevelSelectionTest, LevelSelection_AnAdvertUnlocksOnlyTheLevelAfterTheOpenOnes) {
    struct Case {
        int tapped;
        int openAfter;
    };
    // With three levels open, an advert for level 4 raises the number to 4. One for level 6 would
    // leave a gap, so the number stays at 3.
    const Case cases[] = {{4, 4}, {6, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "advert for level " << c.tapped);
        TestWorld w;
        LevelScreen s(w, 1, 3);
        // The reward call takes no level, so the tap before it has to say which one the advert is
        // for.
        s.levels->LevelSelected(c.tapped);
        s.watchAd->SetActive(true);
        s.levels->VideoRewardGiven();
        EXPECT_TRUE(Shown(s.watchAd)) << "the unlock waits for the end of the frame";
        w.Frame();
        EXPECT_FALSE(Shown(s.watchAd));
        EXPECT_EQ(w.store().GetInt("Level1", 0), c.openAfter);
        EXPECT_EQ(s.levels->OpenLevels, c.openAfter);
        const bool unlocked = c.openAfter == c.tapped;
        // The badges go when the level is unlocked and stay when the advert opened nothing.
        EXPECT_EQ(Shown(s.Part(c.tapped, LevelSelection::kUnlockBadgeA)), !unlocked);
        EXPECT_EQ(Shown(s.Part(c.tapped, LevelSelection::kUnlockBadgeB)), !unlocked);
        EXPECT_FALSE(Shown(s.loadScreen)) << "the player taps the unlocked level again";
        if (unlocked) {
            // The second tap must find the level open in the same visit, without the screen being
            // built again.
            s.levels->LevelSelected(c.tapped);
            w.GameSeconds(0.35);
            EXPECT_TRUE(Shown(s.loadScreen));
        }
    }
}

TEST(LevelSelectionTest, LevelSelection_WithoutAnAdvertTheOfferShowsNoInternet) {
    TestWorld w;
    LevelScreen s(w, 1, 3);
    s.levels->LevelSelected(4);
    s.watchAd->SetActive(true);
    // The device is offline just for this call, so the next one takes the other way to the same
    // message.
    Device::SetReachable(false);
    s.levels->ShowRewardedAd();
    Device::SetReachable(true);
    EXPECT_TRUE(Shown(s.noInternet));
    EXPECT_EQ(MobAdsNetwork::instance, nullptr) << "offline, the ad manager is not asked";

    // Hidden again first, or the message left over from the offline case would satisfy the next
    // check.
    s.noInternet->SetActive(false);
    s.levels->ShowRewardedAd();  // nothing loaded: the ad manager fails at once
    EXPECT_TRUE(Shown(s.noInternet));
    EXPECT_TRUE(Shown(s.watchAd));
    // An unlock waits for the end of a frame, so these frames would bring out one queued by
    // mistake.
    w.Frames(2);
    EXPECT_EQ(w.store().GetInt("Level1", 0), 3);
}

TEST(LevelSelectionTest, LevelSelection_EnteringTheScreenAppliesOrRepairsTheSoundSetting) {
    struct Case {
        bool stored;
        float sound;
        float storedAfter;
        bool paused;
    };
    // A stored 1 pauses the listener and a stored 2 lets it run. A stored 0 is repaired to 2, and
    // with no stored value nothing is written, which the fallback of -1 reveals.
    const Case cases[] = {{true, 0.0f, 2.0f, false}, {true, 1.0f, 1.0f, true}, {true, 2.0f, 2.0f, false},
                          {false, 0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound);
        TestWorld w;
        if (c.stored) w.store().SetFloat("Sound", c.sound);
        // For the stored 0 this starts the listener paused, and it must still be paused
        // afterwards, although the repaired value 2 means running.
        AudioListener::pause = !c.paused;  // the screen must set it either way, or repair and leave it
        const bool before = AudioListener::pause;
        LevelScreen s(w, 1, 1);
        EXPECT_FLOAT_EQ(w.store().GetFloat("Sound", -1), c.storedAfter);
        if (c.stored && c.sound == 0.0f) {
            EXPECT_EQ(AudioListener::pause, before) << "a repair does nothing else in this visit";
        } else {
            EXPECT_EQ(AudioListener::pause, c.paused);
        }
    }
}

}  // namespace
}  // namespace sky::test
