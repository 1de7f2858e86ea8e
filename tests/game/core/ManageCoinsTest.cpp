/*
 * Drives a coin wallet through its start, purchases, rewards and advert offers, and compares two
 * things that move at different speeds: the stored balance, which changes at once, and the label,
 * which counts towards it over a second of game time. The Wallet helper builds the menu and stands
 * in for the advert service by keeping the callbacks it is handed. A test then calls success or
 * failure itself, so each outcome happens at a chosen moment. Simulated time has to be advanced
 * before a changed label can be read.
 */
#include "game/core/ManageCoins.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// A null entity counts as not shown, and a hidden parent hides its children too.
bool Shown(const Entity* e) { return e && e->activeInHierarchy(); }

// A menu's wallet with its label and the two advert panels; `balance`
// stored before it starts. One frame runs Start.
struct Wallet {
    // Held by reference, so the world has to be declared before the wallet and outlive it.
    TestWorld& w;
    ManageCoins* coins = nullptr;
    Text* label = nullptr;
    Entity* watchAd = nullptr;
    Entity* noInternet = nullptr;
    // The advert the wallet last asked for, answered by the test.
    std::function<void()> success, failure;
    std::string adLocation;
    // Lets a test tell an offer refused before any request from one that was requested and then
    // failed.
    int adverts = 0;

    // The order matters: the balance is stored and the label and panels are wired before the frame
    // that runs Start, which reads the balance into the label. The "-" placeholder shows whether
    // Start really wrote it.
    Wallet(TestWorld& world, int balance) : w(world) {
        w.store().SetInt("Coins", balance);
        Entity* root = w.Create("Menu");
        label = w.Create("Coins", root)->AddComponent<Text>();
        label->text = "-";
        watchAd = w.Create("WatchAd", root);
        watchAd->SetActive(false);
        noInternet = w.Create("NoInternet", root);
        noInternet->SetActive(false);
        coins = root->AddComponent<ManageCoins>();
        coins->coinsText = label;
        coins->watchAd = watchAd;
        coins->noInternet = noInternet;
        // The callback captures this, so a Wallet has to stay where it was built; a copy or move
        // would leave the callback writing into the old object.
        coins->showRewarded = [this](std::function<void()> s, std::function<void()> f, const std::string& at) {
            ++adverts;
            success = std::move(s);
            failure = std::move(f);
            adLocation = at;
        };
        w.Frame();
    }
    // The fallback of -1 keeps a missing key apart from a stored balance of 0.
    int stored() { return w.store().GetInt("Coins", -1); }
};

TEST(ManageCoinsTest, ManageCoins_StartShowsTheStoredBalanceAndIsTheInstance) {
    TestWorld w;
    Wallet wallet(w, 250);
    EXPECT_EQ(ManageCoins::instance, wallet.coins);
    EXPECT_EQ(wallet.label->text, "250");
}

TEST(ManageCoinsTest, ManageCoins_PurchaseTakesThePriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int balance, price;
        bool bought;
        int after;
    };
    // The rows sit on both sides of the boundary: 500 from 500 is allowed and leaves 0, while 501
    // from 500 is refused and leaves 500. A free item can be bought with an empty wallet.
    const Case cases[] = {{500, 500, true, 0}, {500, 499, true, 1}, {500, 501, false, 500}, {0, 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.price << " from " << c.balance);
        TestWorld w;
        Wallet wallet(w, c.balance);
        EXPECT_EQ(wallet.coins->Purchase(c.price), c.bought);
        EXPECT_EQ(wallet.stored(), c.after) << "the store is written at once";
        w.Frames(3);
        if (!c.bought) {
            EXPECT_EQ(wallet.label->text, std::to_string(c.balance)) << "a refused purchase starts no count";
        }
        // Slightly more than the one-second count, so the label has to have reached its final
        // value.
        w.RealSeconds(1.1);
        EXPECT_EQ(wallet.label->text, std::to_string(c.after));
    }
}

TEST(ManageCoinsTest, ManageCoins_AddcoinsStoresAtOnceAndCountsUpOverOneSecond) {
    TestWorld w;
    Wallet wallet(w, 250);
    wallet.coins->Addcoins(1000);
    EXPECT_EQ(wallet.stored(), 1250);
    EXPECT_EQ(wallet.label->text, "250") << "the count starts from the old balance";
    w.RealSeconds(0.5);
    // Half of the 1000 added to 250 gives 750, and the window of 100 either way leaves room for
    // about a tenth of a second of frame timing.
    const int halfway = std::stoi(wallet.label->text);
    EXPECT_GT(halfway, 650);
    EXPECT_LT(halfway, 850);
    w.RealSeconds(0.45);
    // At 0.95 seconds an even count is near 1200, so it must not have finished; the next 0.1
    // seconds carry it past the full second.
    EXPECT_LT(std::stoi(wallet.label->text), 1250);
    w.RealSeconds(0.1);
    EXPECT_EQ(wallet.label->text, "1250");
}

TEST(ManageCoinsTest, ManageCoins_WithTheClockStoppedTheCountWaitsButTheBalanceIsStored) {
    TestWorld w;
    Wallet wallet(w, 250);
    Time::timeScale = 0;
    w.Frame();  // the stop takes hold from the next frame's time
    wallet.coins->Addcoins(1000);
    w.RealSeconds(3);
    EXPECT_EQ(wallet.label->text, "250");
    EXPECT_EQ(wallet.stored(), 1250);
    Time::timeScale = 1;
    w.RealSeconds(1.1);
    EXPECT_EQ(wallet.label->text, "1250");
}

TEST(ManageCoinsTest, ManageCoins_OverlappingCountsSettleOnTheStoredBalance) {
    TestWorld w;
    Wallet wallet(w, 0);
    wallet.coins->Addcoins(100);
    w.RealSeconds(0.5);
    // The second reward arrives while the label is about halfway to 100. Whatever the two counts
    // show in between, the last value has to be the stored 200.
    wallet.coins->Addcoins(100);
    w.RealSeconds(1.1);
    EXPECT_EQ(wallet.label->text, "200");
    EXPECT_EQ(wallet.stored(), 200);
}

TEST(ManageCoinsTest, ManageCoins_ALabelGoneMidCountOnlyStopsTheDisplay) {
    TestWorld w;
    Wallet wallet(w, 10);
    wallet.coins->Addcoins(5);
    // The 5 coins are already stored when the label goes, so losing the display must not cost the
    // player the reward.
    Destroy(&wallet.label->entity());
    w.RealSeconds(1.2);  // would write through a dead label if the count kept it
    EXPECT_EQ(wallet.stored(), 15);
}

TEST(ManageCoinsTest, ManageCoins_RewardedAdvertPaysAThousandAndEachFailureShowsNoInternet) {
    TestWorld w;
    Wallet wallet(w, 250);
    wallet.coins->WatchAdConfirm();
    EXPECT_TRUE(Shown(wallet.watchAd));

    // Offline: the panel says so and no advert is asked for.
    Device::SetReachable(false);
    // Reachability matters only during this call, so it is restored right after and the later
    // offers run online.
    wallet.coins->showRewardedAd();
    Device::SetReachable(true);
    EXPECT_TRUE(Shown(wallet.noInternet));
    EXPECT_EQ(wallet.adverts, 0);
    wallet.coins->NoInternetOk();
    EXPECT_FALSE(Shown(wallet.watchAd));
    EXPECT_FALSE(Shown(wallet.noInternet));

    // No advert to show: the offer stays open behind the message.
    wallet.coins->WatchAdConfirm();
    wallet.coins->showRewardedAd();
    ASSERT_EQ(wallet.adverts, 1);
    EXPECT_EQ(wallet.adLocation, "RewardedCoins_PlaneSelection");
    // The test answers in place of the advert service; a failure shows the message and pays
    // nothing.
    wallet.failure();
    EXPECT_TRUE(Shown(wallet.noInternet));
    EXPECT_TRUE(Shown(wallet.watchAd));
    EXPECT_EQ(wallet.stored(), 250);
    wallet.coins->NoInternetOk();

    wallet.coins->WatchAdConfirm();
    wallet.coins->showRewardedAd();
    // Success closes the offer and stores 250 + 1000 = 1250 before any time passes, with the label
    // following later.
    wallet.success();
    EXPECT_FALSE(Shown(wallet.watchAd));
    EXPECT_EQ(wallet.stored(), 1250);
    w.RealSeconds(1.1);
    EXPECT_EQ(wallet.label->text, "1250");
}

TEST(ManageCoinsTest, ManageCoins_WithoutAnAdvertManagerTheOfferFailsVisibly) {
    TestWorld w;
    Wallet wallet(w, 0);
    // Calling an empty std::function throws, so the wallet has to test for one before asking for
    // an advert.
    wallet.coins->showRewarded = nullptr;
    wallet.coins->WatchAdConfirm();
    wallet.coins->showRewardedAd();
    EXPECT_TRUE(Shown(wallet.noInternet));
    EXPECT_EQ(wallet.stored(), 0);
}

}  // namespace
}  // namespace sky
