/*
 * Checks that ad settings are read leniently where fields are absent and strictly where they are
 * wrong. The first test loads the shipped file, then parses small texts to see defaults fill the
 * gaps; the second feeds one broken text after another and looks for the file and field in the
 * error.
 */
#include "content/ads/AdSettingsLoader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/DataDir.hpp"

namespace sky::test {
namespace {

TEST(AdSettingsLoader, TheShippedFileLoadsAndMissingFieldsKeepTheirDefaults) {
    auto shipped = AdSettingsLoader::Load(DataDir::SourceTree());
    ASSERT_TRUE(shipped) << shipped.error;
    auto empty = AdSettingsLoader::Parse("{}", "ads.json");
    ASSERT_TRUE(empty) << empty.error;
    EXPECT_EQ(empty.settings->interstitialPlacement, "Interstitial_Android");
    EXPECT_EQ(empty.settings->consent, "notRequired");
    // Gives one of the fills and leaves out the interstitial one, which must still come out as 1:
    // defaults apply field by field, even inside an object that is present.
    auto some = AdSettingsLoader::Parse(R"({"standIn": {"fill": {"rewarded": 0.25}, "consent": "required"}})", "a");
    ASSERT_TRUE(some) << some.error;
    EXPECT_DOUBLE_EQ(some.settings->fillRewarded, 0.25);
    EXPECT_DOUBLE_EQ(some.settings->fillInterstitial, 1);
    EXPECT_EQ(some.settings->consent, "required");
}

TEST(AdSettingsLoader, EachFaultNamesItsField) {
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {R"({"unit": {}})", "unit"},
        {R"({"units": {"interstitial": 5}})", "units.interstitial"},
        {R"({"units": {"banner": "x"}})", "units.banner"},
        {R"({"flags": {"dualBanner": "yes"}})", "flags.dualBanner"},
        {R"({"secondNetwork": {"testMode": 1}})", "secondNetwork.testMode"},
        {R"({"standIn": {"fill": {"banner": 1.5}}})", "standIn.fill.banner"},
        {R"({"standIn": {"adSeconds": -1}})", "standIn.adSeconds"},
        {R"({"standIn": {"consent": "maybe"}})", "standIn.consent"},
    };
    for (const Case& c : cases) {
        auto r = AdSettingsLoader::Parse(c.text, "data/ads.json");
        EXPECT_FALSE(r) << c.text;
        // Pins the file name and the start of the field path; the wording of the reason is left
        // free.
        EXPECT_NE(r.error.find(std::string("data/ads.json: ") + c.field), std::string::npos)
            << c.text << " gave: " << r.error;
    }
}

}  // namespace
}  // namespace sky::test
