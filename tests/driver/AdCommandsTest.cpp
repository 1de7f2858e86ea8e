/*
 * Drives the advert commands by feeding script text to a Driver whose frame callback steps a
 * simulated advert world, then checks the result code and the error stream. The world lives for a
 * whole test, so the scene, a loaded advert or a remote switch left by one script is still there
 * for the next. Between scripts the tests call the advert network directly, as game code would,
 * and a later script checks what came of it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "driver/Driver.hpp"
#include "tests/game/ads/AdsTestWorld.hpp"

namespace sky {
namespace {

using driver::Driver;
using ::testing::HasSubstr;

// The start-up scene of the ad tests, driven by scripts.
class AdCommandsTest : public ::testing::Test {
protected:
    // Each call builds a new Driver, so the line numbers in errors start at 1 again. Only err is
    // emptied, because these tests never read out.
    int Run(const std::string& script) {
        err.str({});
        Driver driver([this] { w.world.Frame(); }, out, err);
        return driver.RunText(script, "ads.txt");
    }
    test::AdsWorld w{[](MobAdsNetwork& m) { m.PeloraIdAndroid = "42"; }};
    std::ostringstream out, err;
};

TEST_F(AdCommandsTest, AFirstStartWithConsentAnsweredThenAdvertsClosedAndReported) {
    // The form is left unanswered for 8 s and the scene is still Startup, so start-up waits for
    // the answer. Once accepted, 2.1 s bring the app-open advert, and the menu is expected within
    // 3 s of closing it.
    EXPECT_EQ(Run("consent required\n"
                  "wait-real 8\n"
                  "expect-scene Startup\n"
                  "consent-answer accept\n"
                  "wait-real 2.1\n"
                  "expect-ad-showing app-open\n"
                  "ad-click\n"
                  "ad-close\n"
                  "wait-real 3\n"
                  "expect-scene MainMenu\n"
                  "expect-banner B1 shown\n"
                  "expect-banner custom shown\n"
                  "expect-event custom Admob_OpenApp_Displayed\n"
                  "expect-store consent.status 3\n"),
              Driver::kPassed)
        << err.str();
    // The script has no expectation for ad-click itself, so its effect is checked in the log.
    EXPECT_TRUE(w.world.log().Contains("App open ad was clicked."));

    // The order of requests below relies on this: with the fill rate at 0 no new advert loads, and
    // just those already held can still be shown.
    EXPECT_EQ(Run("ads hold on\nads fill 0\n"), Driver::kPassed) << err.str();
    MobAdsNetwork::instance->ShowInterstitial("LevelCompleted");
    // With hold on, the interstitial is still up after 10 s, so ad-close is what ends it.
    EXPECT_EQ(Run("frames 1\nexpect-ad-showing interstitial\nwait-real 10\nexpect-ad-showing interstitial\nad-close\n"
                  "expect-ad-showing none\n"
                  "expect-event ad LevelCompleted adType=interstitial provider=Admob\n"),
              Driver::kPassed)
        << err.str();
    // The rewarded advert held from before, left early: no pay; nothing more
    // fills, so the next request goes to the second network, whose skip still pays.
    int paid = 0;
    MobAdsNetwork::instance->ShowRewardedAd([&] { ++paid; }, [] {}, "RewardedCoins_PlaneSelection");
    // The second of waiting after the close gives a late reward time to arrive before the count is
    // checked.
    EXPECT_EQ(Run("frames 1\nexpect-ad-showing rewarded\nad-close\nwait-real 1\n"), Driver::kPassed) << err.str();
    EXPECT_EQ(paid, 0);
    MobAdsNetwork::instance->ShowRewardedAd([&] { ++paid; }, [] {}, "DoubleReward_GamePlay");
    EXPECT_EQ(Run("frames 1\nexpect-ad-showing second-network\nad-skip\nexpect-ad-showing none\n"
                  "expect-event ad DoubleReward_GamePlay provider=Pelora\n"),
              Driver::kPassed)
        << err.str();
    // The counter spans both requests: 0 from the advert left early plus 1 from the skipped one.
    EXPECT_EQ(paid, 1);
}

TEST_F(AdCommandsTest, BannersAndRemoteSwitchesFromAScript) {
    EXPECT_EQ(Run("wait-real 6\nremote bannerDisplay false\nwait 2.5\n"), Driver::kPassed) << err.str();
    // Hiding and then showing again is a fresh request, and it must not bring B1 back while the
    // remote switch is off.
    MobAdsNetwork::instance->HideBanner();
    MobAdsNetwork::instance->ShowBanner();
    EXPECT_EQ(Run("expect-banner B1 hidden\nexpect-banner B2 hidden\n"), Driver::kPassed) << err.str();
    EXPECT_EQ(Run("expect-banner B1 shown"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("ads.txt:1: expect-banner B1 shown: it is hidden"));
    // B2 passes as hidden above although it has no view at all, so a missing view counts as
    // hidden. Expecting it shown gives a message that tells the two cases apart.
    EXPECT_EQ(Run("expect-banner B2 shown"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("it has no view"));
}

TEST_F(AdCommandsTest, BadLinesAreNamedBeforeTheScriptRuns) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each message is matched as a part of the error text and names the accepted values or form,
    // so changing a command's choices means changing its row here.
    const Case cases[] = {
        {"ads fill 2", "the fill rate must be a number from 0 to 1, got \"2\""},
        {"ads fail-next video", "the format must be banner, interstitial"},
        {"ads louder 3", "ads takes fill, fail-next"},
        {"expect-ad-showing popup", "(or none)"},
        {"expect-banner B3 shown", "expected B1|B2|custom, got \"B3\""},
        {"consent maybe", "expected required|not-required|error|form-error"},
        {"consent-answer later", "expected accept|decline"},
        {"expect-event ad LevelFailed provider", "expected key=value, got \"provider\""},
        {"expect-event click X", "expected custom|progression|ad|purchase"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), Driver::kError) << c.line;
        EXPECT_THAT(err.str(), HasSubstr(c.message)) << c.line;
    }
    // These lines are well formed but have nothing to act on. That is a failure while running,
    // kFailed, and not the kError of a malformed line.
    EXPECT_EQ(Run("ad-close"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("no advert is on screen"));
    EXPECT_EQ(Run("consent-answer accept"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("no consent form is showing"));
    EXPECT_EQ(Run("wait-real 1\nexpect-event custom Nothing_Here"), Driver::kFailed);
    EXPECT_THAT(err.str(), HasSubstr("no such event"));
}

TEST_F(AdCommandsTest, ASecondNetworkThatFailsToStartLeavesTheMainOneAlone) {
    // The failure is set up on the first line, before the script runs any frame, and the main
    // network's banner must still appear within 1.5 s.
    EXPECT_EQ(Run("ads second init-fails\nwait-real 1.5\nexpect-banner B1 shown\n"), Driver::kPassed) << err.str();
    EXPECT_TRUE(w.world.log().Contains("PeloraAds OnInitializationFailed"));
    EXPECT_FALSE(SecondAdNetwork::IsInitialized());
}

TEST_F(AdCommandsTest, AConsentErrorStartsWithoutAdverts) {
    // No consent-answer is given here: unlike a required form, an error does not hold up the
    // start. The menu is reached within 3.2 s with the stored Consent at 0 and the banner hidden.
    EXPECT_EQ(Run("consent error\nwait-real 3.2\nexpect-scene MainMenu\nexpect-store Consent 0\n"
                  "expect-banner B1 hidden\n"),
              Driver::kPassed)
        << err.str();
}


// The screens the stand-ins draw answer taps like any other screen.
TEST_F(AdCommandsTest, TheDrawnConsentFormAndAdvertAnswerTaps) {
    // Uses click on the drawn buttons in place of consent-answer and ad-close, so the way from a
    // tap to the answer is covered as well.
    EXPECT_EQ(Run("consent required\nwait-real 1\nexpect-text Adverts/Consent/Card/Title Your privacy\n"
                  "click Adverts/Consent/Card/Accept\nexpect-store consent.status 3\nwait-real 2.1\n"
                  "expect-ad-showing app-open\nexpect-text Adverts/FullScreen/Card/Countdown 5 s\n"
                  "click Adverts/FullScreen/Card/Close\nexpect-ad-showing none\nwait-real 4\n"
                  "expect-scene MainMenu\nexpect-active AdBanners/Banners\n"),
              Driver::kPassed)
        << err.str();
    // A rewarded advert shows what is left and then that the reward is earned.
    int paid = 0;
    Run("ads hold on");
    MobAdsNetwork::instance->ShowRewardedAd([&] { ++paid; }, [] {}, "DoubleReward_GamePlay");
    // The wait of 5.1 s just outlasts the 5 s countdown. Hold keeps the advert up afterwards, so
    // the changed text can be read before Close is tapped.
    EXPECT_EQ(Run("frames 1\nexpect-ad-showing rewarded\nexpect-text Adverts/FullScreen/Card/Countdown 5 s\nwait-real 5.1\n"
                  "expect-text Adverts/FullScreen/Card/Countdown Reward earned\nclick Adverts/FullScreen/Card/Close\n"
                  "expect-ad-showing none\n"),
              Driver::kPassed)
        << err.str();
    EXPECT_EQ(paid, 1);
}

}  // namespace
}  // namespace sky
