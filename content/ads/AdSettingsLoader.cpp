/*
 * Builds an AdSettings from JSON text by starting with the struct's defaults and overwriting just
 * the fields the text gives. Load fetches the text from the data folder and hands it to Parse,
 * which walks the optional groups and lets small helpers write each value in place. A result
 * carries either settings or an error, never both, so callers can test it as a bool.
 */
#include "content/ads/AdSettingsLoader.hpp"

#include "content/DataDir.hpp"
#include "content/FieldReader.hpp"

namespace sky {
namespace {

constexpr std::size_t kIdBytes = 200;

// Leaves the target untouched when the key is absent, which is how the defaults of AdSettings
// survive; the other three helpers work the same way.
void Id(const FieldReader& f, std::string_view key, std::string& into) {
    if (auto v = f.OptionalString(key, kIdBytes)) into = *v;
}
void Flag(const FieldReader& f, std::string_view key, bool& into) {
    if (auto v = f.OptionalBool(key)) into = *v;
}
// Accepts 0 to 1 as the share of loads that succeed, so 0.25 means one in four.
void Share(const FieldReader& f, std::string_view key, double& into) {
    if (auto v = f.OptionalWithin(key, 0, 1)) into = *v;
}
// Accepts 0 to 600; a file without loadSeconds keeps 0.5.
void Seconds(const FieldReader& f, std::string_view key, double& into) {
    if (auto v = f.OptionalWithin(key, 0, 600)) into = *v;
}

}  // namespace

// The helpers write into a fresh object that no caller sees until the whole text has been read
// without a fault.
AdSettingsLoader::Result AdSettingsLoader::Parse(std::string_view text, const std::string& fileName) {
    auto s = std::make_shared<AdSettings>();
    std::string error = FieldReader::ReadRoot(text, fileName, [&](const FieldReader& f) {
        f.OnlyKnown({"units", "flags", "secondNetwork", "standIn"});
        if (auto u = f.OptionalObject("units")) {
            u->OnlyKnown({"bannerB1", "bannerB2", "customBanner", "interstitial", "rewarded", "rewardedInterstitial",
                          "appOpen"});
            Id(*u, "bannerB1", s->bannerB1);
            Id(*u, "bannerB2", s->bannerB2);
            Id(*u, "customBanner", s->customBanner);
            Id(*u, "interstitial", s->interstitial);
            Id(*u, "rewarded", s->rewarded);
            Id(*u, "rewardedInterstitial", s->rewardedInterstitial);
            Id(*u, "appOpen", s->appOpen);
        }
        if (auto g = f.OptionalObject("flags")) {
            g->OnlyKnown({"dualBanner", "rewardedInterstitialFallback", "appOpenOnResume"});
            Flag(*g, "dualBanner", s->dualBanner);
            Flag(*g, "rewardedInterstitialFallback", s->rewardedInterstitialFallback);
            Flag(*g, "appOpenOnResume", s->appOpenOnResume);
        }
        if (auto n = f.OptionalObject("secondNetwork")) {
            n->OnlyKnown({"gameId", "testMode", "interstitialPlacement", "rewardedPlacement", "present", "supported"});
            Id(*n, "gameId", s->gameId);
            Flag(*n, "testMode", s->testMode);
            Id(*n, "interstitialPlacement", s->interstitialPlacement);
            Id(*n, "rewardedPlacement", s->rewardedPlacement);
            // The group already says which network is meant, so the keys are shorter than the
            // members they fill.
            Flag(*n, "present", s->secondNetworkPresent);
            Flag(*n, "supported", s->secondNetworkSupported);
        }
        if (auto t = f.OptionalObject("standIn")) {
            t->OnlyKnown({"fill", "loadSeconds", "adSeconds", "initSeconds", "consent"});
            if (auto fill = t->OptionalObject("fill")) {
                fill->OnlyKnown({"banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen",
                                 "secondNetwork"});
                Share(*fill, "banner", s->fillBanner);
                Share(*fill, "interstitial", s->fillInterstitial);
                Share(*fill, "rewarded", s->fillRewarded);
                Share(*fill, "rewardedInterstitial", s->fillRewardedInterstitial);
                Share(*fill, "appOpen", s->fillAppOpen);
                Share(*fill, "secondNetwork", s->fillSecondNetwork);
            }
            Seconds(*t, "loadSeconds", s->loadSeconds);
            Seconds(*t, "adSeconds", s->adSeconds);
            Seconds(*t, "initSeconds", s->initSeconds);
            if (auto c = t->OptionalChoice("consent", {"required", "notRequired"})) s->consent = *c;
        }
    });
    // Drops the partly filled settings: a null pointer is what marks the result as failed.
    if (!error.empty()) return {nullptr, std::move(error)};
    return {std::move(s), {}};
}

AdSettingsLoader::Result AdSettingsLoader::Load(const DataDir& data) {
    std::string text, file, error;
    // Read also fills in the file's name, which Parse then uses in its messages.
    if (!data.Read(kFile, text, file, error)) return {nullptr, std::move(error)};
    return Parse(text, file);
}

}  // namespace sky
