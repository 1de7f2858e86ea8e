/*
 * Presses the gameplay buttons through direct calls and checks what they leave behind: visible
 * panels, the time scale, the paused audio, the level timer and the stored values. StoreLevel has
 * to run before ButtonsScene is built, because the component reads the stored mode and the
 * opening's flag when it starts. The advert tests follow one path from the confirm dialog, which
 * stops the clock, either to the no-internet panel or to a reward that is paid one frame later.
 * Much of the checked state is static, so tests set the clock or timer themselves where a change
 * has to show.
 */
#include "game/level/GamePlayBtns.hpp"

#include <gtest/gtest.h>

#include "engine/device/Device.hpp"
#include "engine/ui/Button.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using GamePlayBtnsTest = LevelTest;

// The gameplay scene with the buttons' component and every panel it opens.
struct ButtonsScene {
    Entity* controls = nullptr;
    Entity* miniMap = nullptr;
    Entity* camera = nullptr;
    Entity* fade = nullptr;
    Entity* opening = nullptr;
    Entity* mode[3]{};
    Button* offer = nullptr;
    GamePlayBtns* btns = nullptr;
    // Has to stay the last member: its builder writes to the pointers above during construction,
    // and members initialised after it would be reset to null.
    LevelScene scene;

    explicit ButtonsScene(TestWorld& w, bool withOpening = false)
        : scene(w, Tasks(1), [this, withOpening](LevelScene& s) {
              // Panels start inactive, so finding one shown later proves that a button opened it.
              auto hidden = [&](const char* name) {
                  Entity* e = s.w.Create(name, s.root);
                  e->SetActive(false);
                  return e;
              };
              s.refs->rateUsPanel = hidden("RateUs");
              s.refs->watchAd = hidden("WatchAd");
              s.refs->noInternet = hidden("NoInternet");
              s.refs->menuLoadScreen = hidden("MenuLoadScreen");
              s.refs->restartLoadScreen = hidden("RestartLoadScreen");
              s.refs->NextLevelLoadScreen = hidden("NextLevelLoadScreen");
              // These four start active, so the tests can see the opening hide the controls, map
              // and camera, and the fade image go away once play begins.
              controls = s.w.Create("Controls", s.root);
              miniMap = s.w.Create("MiniMap", s.root);
              camera = s.w.Create("Camera", s.root);
              fade = s.w.Create("Fade", s.root);
              offer = s.w.Create("DoubleReward", s.root)->AddComponent<Button>();
              // The fields are filled after the component is added, so its start has to wait until
              // this builder is done; otherwise it would find no panels and no opening.
              btns = s.root->AddComponent<GamePlayBtns>();
              btns->controls = controls;
              btns->miniMap = miniMap;
              btns->mainCamera = camera;
              btns->fadeImage = fade;
              for (int m = 0; m < 3; ++m) {
                  mode[m] = hidden(m == 0 ? "Mode1" : m == 1 ? "Mode2" : "Mode3");
                  btns->modes.push_back(mode[m]);
              }
              // Without an opening both pointers stay null, which is how the component and the
              // tests recognise such a scene.
              if (withOpening) btns->startCutScene = opening = hidden("Opening");
          }) {}

    GamePlayReferences& refs() const { return *scene.refs; }
};

// Each mode keeps its level under its own key: mode 2 at level 6 is stored as "Mode" = 2 and
// "CurrentLevel2" = 6.
void StoreLevel(TestWorld& w, int mode, int level) {
    w.store().SetInt("Mode", mode);
    w.store().SetInt("CurrentLevel" + std::to_string(mode), level);
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_OpeningPlaysOncePerInstallFor39RealSeconds) {
    TestWorld w;
    StoreLevel(w, 2, 1);
    ButtonsScene s(w, true);
    EXPECT_EQ(GamePlayBtns::instance, s.btns);
    EXPECT_FALSE(Shown(s.controls));
    EXPECT_FALSE(Shown(s.miniMap));
    EXPECT_FALSE(Shown(s.camera));
    EXPECT_TRUE(Shown(s.opening));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    // The opening has to be timed in real seconds because it slows the clock itself. Its 9 s at
    // half speed and 30 s at a tenth amount to only 4.5 + 3 = 7.5 game seconds.
    w.RealSeconds(8.9);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    w.RealSeconds(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
    w.RealSeconds(29.8);
    EXPECT_FALSE(Shown(s.controls));
    EXPECT_FALSE(Shown(s.mode[1]));
    // At 38.9 s the flag is still unset: the opening counts as seen only once it has run to its
    // end.
    EXPECT_EQ(w.store().GetInt("Showed", 0), 0);
    w.RealSeconds(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Shown(s.opening));
    EXPECT_FALSE(Shown(s.fade));
    EXPECT_TRUE(Shown(s.controls));
    EXPECT_TRUE(Shown(s.miniMap));
    EXPECT_TRUE(Shown(s.camera));
    // Modes count from 1 and the array from 0, so stored mode 2 shows entry 1.
    EXPECT_TRUE(Shown(s.mode[1]));
    EXPECT_FALSE(Shown(s.mode[0]));
    EXPECT_EQ(w.store().GetInt("Showed", 0), 1);
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_LaterStartsAndScenesWithoutAnOpeningGoStraightToTheControls) {
    for (const bool seenBefore : {true, false}) {
        SCOPED_TRACE(seenBefore ? "opening seen before" : "scene without an opening");
        TestWorld w;
        StoreLevel(w, 3, 1);
        if (seenBefore) w.store().SetInt("Showed", 1);
        ButtonsScene s(w, seenBefore);
        EXPECT_FLOAT_EQ(Time::timeScale, 1);
        EXPECT_TRUE(Shown(s.controls));
        EXPECT_TRUE(Shown(s.camera));
        EXPECT_FALSE(Shown(s.fade));
        EXPECT_TRUE(Shown(s.mode[2]));
        if (s.opening) {
            EXPECT_FALSE(Shown(s.opening));
        }
        // The flag ends up set in a scene without an opening too, although nothing was played
        // there.
        EXPECT_EQ(w.store().GetInt("Showed", 0), 1);
    }
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_AnEditorSetModeBecomesTheStoredMode) {
    TestWorld w;
    StoreLevel(w, 1, 1);
    w.engine().BeginBatch();
    auto* btns = w.Create("Buttons")->AddComponent<GamePlayBtns>();
    // Set inside the batch, so the component finds it on starting. The 3 replaces the stored 1 by
    // the time EndBatch returns; no frame is needed.
    btns->selectedMode = 3;
    w.engine().EndBatch();
    EXPECT_EQ(w.store().GetInt("Mode"), 3);
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_NextLevelStoresTheFollowingLevelOfTheStoredMode) {
    struct Case {
        int mode, level;
    };
    // Free flight has one level: its stored 2 is never read back.
    for (const Case c : {Case{2, 4}, Case{1, 10}, Case{3, 1}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " level " << c.level);
        TestWorld w;
        StoreLevel(w, c.mode, c.level);
        ButtonsScene s(w);
        // Starts from a stopped clock, so that the full speed checked below must come from
        // NextLevel.
        Time::timeScale = 0;
        s.btns->NextLevel();
        // The button stores the next number without an upper limit: level 10 becomes 11.
        EXPECT_EQ(w.store().GetInt("CurrentLevel" + std::to_string(c.mode)), c.level + 1);
        EXPECT_FLOAT_EQ(Time::timeScale, 1);
        EXPECT_TRUE(Shown(s.refs().NextLevelLoadScreen));
    }
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_RestartAndMenuOpenTheirLoadScreensAtFullSpeed) {
    TestWorld w;
    StoreLevel(w, 2, 6);
    ButtonsScene s(w);
    Time::timeScale = 0;
    s.btns->Restart();
    EXPECT_TRUE(GamePlayManager::isLevelRestarted);
    EXPECT_TRUE(Shown(s.refs().restartLoadScreen));
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(w.log().Contains("Restarted in Crash_Sim level number 6"));
    // Checked before Menu is called, as this shows that Restart opens its own load screen alone.
    EXPECT_FALSE(Shown(s.refs().menuLoadScreen));

    Time::timeScale = 0;
    s.btns->Menu();
    EXPECT_TRUE(Shown(s.refs().menuLoadScreen));
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    // Neither button moves the stored level on; only NextLevel does that here.
    EXPECT_EQ(w.store().GetInt("CurrentLevel2"), 6);
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_PauseStopsClockAndAudioEvenWithAdvertsRemovedAndResumeUndoesIt) {
    for (const bool adsRemoved : {false, true}) {
        for (const float sound : {2.0f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << "ads removed " << adsRemoved << " sound " << sound);
            TestWorld w;
            StoreLevel(w, 1, 2);
            if (adsRemoved) w.store().SetInt("Ads", 1);
            w.store().SetFloat("Sound", sound);
            ButtonsScene s(w);
            // Set by hand so that Pause has a running timer to stop and Resume one to bring back.
            Timer::timerIsRunning = true;
            s.btns->Pause();
            EXPECT_FLOAT_EQ(Time::timeScale, 0);
            EXPECT_TRUE(Shown(s.refs().pausePanel));
            EXPECT_FALSE(Timer::timerIsRunning);
            EXPECT_TRUE(AudioListener::pause);
            // A stored sound of 2 means sound is on. The button sound then ignores the listener's
            // pause and can still be heard in the pause menu; with 1 it is held like the rest.
            EXPECT_EQ(s.scene.sounds->normalBtnSound->ignoreListenerPause, sound == 2.0f);
            // The pause asks no ad manager into being.
            EXPECT_EQ(MobAdsNetwork::instance, nullptr);

            s.btns->Resume();
            EXPECT_FALSE(Shown(s.refs().pausePanel));
            EXPECT_FLOAT_EQ(Time::timeScale, 1);
            EXPECT_TRUE(Timer::timerIsRunning);
            // A muted game keeps its audio paused.
            EXPECT_EQ(AudioListener::pause, sound != 2.0f);
        }
    }
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_DoubleRewardPaysTheLevelsCoinsOnceMore) {
    struct Case {
        int level;
        const char* total;
        int coins;
    };
    // The label shows twice what the button pays: level 4 reads "4000" and pays 2000, the level's
    // own coins a second time. Level 11 pays nothing and the label reads "total".
    const Case cases[] = {{1, "2000", 1000}, {3, "3000", 1500}, {4, "4000", 2000}, {7, "5000", 2500},
                          {8, "6000", 3000}, {9, "8000", 4000}, {10, "10000", 5000}, {11, "total", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        TestWorld w;
        StoreLevel(w, 1, c.level);
        // A balance other than zero shows that the reward is added, not written over it: level 1
        // ends at 1100.
        w.store().SetInt("Coins", 100);
        ButtonsScene s(w);
        s.btns->GiveReward();
        EXPECT_EQ(s.refs().totallRewardText->text, c.total);
        EXPECT_EQ(w.store().GetInt("Coins"), 100 + c.coins);
    }
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_RewardedOfferOfflineOpensNoInternetWithoutAskingForAnAdvert) {
    TestWorld w;
    StoreLevel(w, 1, 2);
    w.store().SetFloat("Sound", 2.0f);
    ButtonsScene s(w);
    s.btns->WatchAdConfirm(s.offer);
    EXPECT_FALSE(s.offer->interactable);
    EXPECT_TRUE(Shown(s.refs().watchAd));
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FLOAT_EQ(Time::timeScale, 0);

    Device::SetReachable(false);
    s.btns->ShowRewardedAd();
    // Reachability is global to the device, so it is restored as soon as the call has used it.
    Device::SetReachable(true);
    EXPECT_TRUE(Shown(s.refs().noInternet));
    EXPECT_EQ(MobAdsNetwork::instance, nullptr);

    s.btns->NoInternetOk();
    EXPECT_FALSE(Shown(s.refs().watchAd));
    EXPECT_FALSE(Shown(s.refs().noInternet));
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_EQ(w.store().GetInt("Coins", 0), 0);
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_AnAdvertThatCannotBeShownOpensNoInternetAndPaysNothing) {
    // Nothing is loaded, so the ad manager fails the request at once.
    TestWorld w;
    StoreLevel(w, 1, 9);
    ButtonsScene s(w);
    s.btns->WatchAdConfirm(s.offer);
    s.btns->ShowRewardedAd();
    // Being online is what brings the ad manager into being; the offline path above stops before
    // that.
    EXPECT_NE(MobAdsNetwork::instance, nullptr);
    EXPECT_TRUE(Shown(s.refs().noInternet));
    // An earned reward is paid a frame after it is reported, so a wrong payment would show up only
    // after some frames. For level 9 it would be 4000.
    w.Frames(3);
    EXPECT_EQ(w.store().GetInt("Coins", 0), 0);
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_AnEarnedRewardIsPaidAFrameLaterAndClosesTheDialog) {
    TestWorld w;
    StoreLevel(w, 2, 9);
    w.store().SetFloat("Sound", 2.0f);
    ButtonsScene s(w);
    s.btns->WatchAdConfirm(s.offer);
    s.btns->VideoRewardGiven();
    EXPECT_EQ(w.store().GetInt("Coins", 0), 0);
    EXPECT_TRUE(Shown(s.refs().watchAd));
    // The clock is stopped by the confirm dialog, so the payment must wait for a frame and not for
    // game time, which would not advance.
    w.Frame();
    EXPECT_EQ(w.store().GetInt("Coins", 0), 4000);
    EXPECT_EQ(s.refs().totallRewardText->text, "8000");
    EXPECT_FALSE(Shown(s.refs().watchAd));
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    // More frames must not pay again: the balance stays at 4000.
    w.Frames(3);
    EXPECT_EQ(w.store().GetInt("Coins", 0), 4000);
}

TEST_F(GamePlayBtnsTest, GamePlayBtns_StoryRatingAndSkipButtons) {
    TestWorld w;
    StoreLevel(w, 1, 1);
    ButtonsScene s(w);
    w.GameSeconds(3.5);
    // An assertion that ends the test, since DestOk would prove nothing if the story panel had
    // never opened.
    ASSERT_TRUE(Shown(s.refs().storyPanel));
    s.btns->DestOk();
    EXPECT_FALSE(Shown(s.refs().storyPanel));

    s.refs().rateUsPanel->SetActive(true);
    Timer::timerIsRunning = true;
    s.btns->RateLater();
    EXPECT_FALSE(Shown(s.refs().rateUsPanel));
    EXPECT_FALSE(Timer::timerIsRunning);
    // Putting the rating off closes the panel but stores nothing; only RateUs sets "Rate" to 1.
    EXPECT_EQ(w.store().GetInt("Rate", 0), 0);

    s.refs().rateUsPanel->SetActive(true);
    s.btns->RateUs();
    EXPECT_FALSE(Shown(s.refs().rateUsPanel));
    EXPECT_EQ(w.store().GetInt("Rate", 0), 1);

    s.btns->SkipButton();  // no cutscene running: nothing to skip, nothing breaks
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace sky::test
