/*
 * Runs the consent script alone against a simulated consent SDK, and checks which forms it loads,
 * shows and loads again. The region, errors and network state are set first, then the script is
 * created and a few frames let its chain of update, load and show finish. An answer given to a
 * showing form sets off the next load.
 */
#include "game/ads/GDPRScript.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/device/Device.hpp"
#include "services/ConsentSdk.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// One entity holding the script alone: no ad manager, so the only form on
// screen is the script's.
struct ConsentWorld {
    TestWorld world;
    GDPRScript* script = nullptr;

    ConsentWorld() { world.store(); }
    // The script is created here and not in the constructor, so that a test can set the region and
    // errors before the first request goes out.
    void Start() {
        script = world.Create("GDPR")->AddComponent<GDPRScript>();
        world.Frames(4);
    }
};

TEST(GDPRScript, WhereConsentIsNotRequiredAnOfferedFormIsLoadedButNotShown) {
    for (bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "form offered" : "no form");
        ConsentWorld w;
        ConsentSdk::SetRegion(ConsentSdk::Region::NotRequired);
        ConsentSdk::SetFormOfferedWithoutConsent(offered);
        w.Start();
        EXPECT_EQ(ConsentSdk::status(), ConsentSdk::NotRequired);
        // Loading and showing are separate decisions: an offered form is held ready, but is not
        // put on screen when consent is not required.
        EXPECT_EQ(w.script->_consentForm != nullptr, offered);
        EXPECT_FALSE(ConsentSdk::formShowing());
        if (w.script->_consentForm) {
            EXPECT_FALSE(w.script->_consentForm->shown());
        }
        EXPECT_EQ(w.world.log().Count(LogLevel::Error), 0);
    }
}

TEST(GDPRScript, AnAcceptedFormIsLoadedAgainAndNotShownADeclinedOneIsShownAgain) {
    ConsentWorld w;
    ConsentSdk::SetRegion(ConsentSdk::Region::Required);
    w.Start();
    ASSERT_TRUE(ConsentSdk::formShowing());
    ASSERT_TRUE(w.script->_consentForm);
    // The serial tells one loaded form from another, which shows that a reload really took place.
    const int first = w.script->_consentForm->serial();

    // Declining leaves the status at required, so the second form is shown; accepting makes it
    // obtained, so the third is only held.
    ConsentSdk::Answer(false);
    w.world.Frames(4);
    ASSERT_TRUE(ConsentSdk::formShowing()) << "still required: the reloaded form is shown again";
    const int second = w.script->_consentForm->serial();
    EXPECT_NE(second, first);

    ConsentSdk::Answer(true);
    w.world.Frames(4);
    EXPECT_EQ(ConsentSdk::status(), ConsentSdk::Obtained);
    ASSERT_TRUE(w.script->_consentForm);
    EXPECT_NE(w.script->_consentForm->serial(), second) << "loaded again after the answer";
    EXPECT_FALSE(w.script->_consentForm->shown());
    EXPECT_FALSE(ConsentSdk::formShowing());
    // Further frames would reveal a flow that keeps loading and showing forms.
    w.world.Frames(10);
    EXPECT_FALSE(ConsentSdk::formShowing()) << "the flow has ended";
    EXPECT_EQ(w.world.log().Count(LogLevel::Error), 0);
}

// Each row breaks one step and leaves the others working; a null means that error is not set. A
// failed update must also stop the form load, or a form would be held at the end.
TEST(GDPRScript, AFailedUpdateOrLoadLogsOneErrorLineAndShowsNoForm) {
    struct Case {
        const char* name;
        bool offline;
        const char* updateError;
        const char* formError;
        const char* logged;
    };
    const Case cases[] = {
        {"no network", true, nullptr, nullptr, "the network is unreachable"},
        {"update error", false, "update broke", nullptr, "update broke"},
        {"form load error", false, nullptr, "form broke", "form broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentWorld w;
        ConsentSdk::SetRegion(ConsentSdk::Region::Required);
        if (c.updateError) ConsentSdk::SetUpdateError(c.updateError);
        if (c.formError) ConsentSdk::SetFormError(c.formError);
        Device::SetReachable(!c.offline);
        w.Start();
        // The extra frames give a repeated attempt time to log a second error, which the exact
        // count would catch.
        w.world.Frames(10);
        Device::SetReachable(true);
        EXPECT_EQ(w.world.log().Count(LogLevel::Error), 1);
        EXPECT_TRUE(w.world.log().Contains(c.logged));
        EXPECT_FALSE(ConsentSdk::formShowing());
        EXPECT_FALSE(w.script->_consentForm);
    }
}

TEST(GDPRScript, ATestDeviceIdOfAnotherShapeIsNamedAndLeftOut) {
    EXPECT_TRUE(GDPRScript::IsHashedDeviceId("0123456789ABCDEF0123456789ABCDEF"));
    // In order: lower case, 31 digits, 33 digits, a G among 32 characters, and empty.
    for (const char* bad : {"0123456789abcdef0123456789abcdef", "0123456789ABCDEF0123456789ABCDE",
                            "0123456789ABCDEF0123456789ABCDEF0", "0123456789ABCDEF0123456789ABCDEG", ""})
        EXPECT_FALSE(GDPRScript::IsHashedDeviceId(bad)) << bad;

    ConsentWorld w;
    ConsentSdk::SetRegion(ConsentSdk::Region::Required);
    // Start() would run its frames before the id could be set, so the script is created by hand
    // here.
    w.script = w.world.Create("GDPR")->AddComponent<GDPRScript>();
    w.script->testDeviceHashedId = "not-a-hash";
    w.world.Frames(4);
    EXPECT_TRUE(w.world.log().Contains("\"not-a-hash\" is not 32 upper-case hexadecimal digits"));
    EXPECT_TRUE(ConsentSdk::formShowing()) << "the flow goes on without the id";
}

}  // namespace
}  // namespace sky::test
