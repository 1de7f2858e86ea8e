/*
 * Drives the plane shop through its public handlers and checks three things after each action: the
 * panels and buttons on screen, the stored keys, and the analytics events. Each test fills the
 * store first and then builds `Shop`, because the constructor wires the screen and runs its
 * opening frames, which read what is stored. After that a test calls `next`, `prev`, `BuyRobot` or
 * `play`, and runs a frame where the arrows or the shown plane have to settle. The plane number
 * `count` starts at 1, while the vectors and the unlock keys start at 0.
 */
#include "game/menu/machineSelection.hpp"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Scrollbar.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/ManageCoins.hpp"
#include "game/menu/ModeSelection.hpp"
#include "tests/game/menu/ShopTestKit.hpp"

namespace sky::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The shop with five planes priced 0, 500, 1200, 2000, 3500, the wallet and
// every panel; `setUp` stores what the player had before the screen opens.
struct Shop {
    TestWorld& w;
    machineSelection* shop = nullptr;
    ManageCoins* coins = nullptr;
    // `models`, `sheets` and the price list run in parallel: index i in each belongs to the plane
    // with `count` i + 1.
    std::vector<Entity*> models;
    std::vector<Image*> sheets;
    Text* name = nullptr;
    Text* price = nullptr;
    Scrollbar* bar = nullptr;
    Button *next = nullptr, *prev = nullptr, *play = nullptr;
    Entity *locked = nullptr, *buy = nullptr, *congrats = nullptr, *tooFew = nullptr, *loadScreen = nullptr;
    Entity* camera = nullptr;

    // Stored values have to be in place before this runs, since the two frames at its end open the
    // screen with them. A value such as "Player" written later would not decide which plane the
    // shop opens on.
    explicit Shop(TestWorld& world) : w(world) {
        w.store();
        Entity* root = w.Create("PlaneSelection");
        const char* names[] = {"SKYHOPPER", "BUSH PILOT", "SEA HAWK", "THUNDERBOLT", "JETSTREAM"};
        for (const char* n : names) {
            models.push_back(w.Create(n, root));
            sheets.push_back(w.Create(std::string("Info ") + n, root)->AddComponent<Image>());
        }
        camera = Hidden(w, "PreviewCamera", root);
        name = w.Create("Name", root)->AddComponent<Text>();
        price = w.Create("Price", root)->AddComponent<Text>();
        Entity* list = w.Create("List", root);
        auto* scroll = list->AddComponent<ScrollRect>();
        bar = w.Create("Bar", list)->AddComponent<Scrollbar>();
        scroll->verticalScrollbar = bar;
        next = w.Create("Next", root)->AddComponent<Button>();
        prev = w.Create("Prev", root)->AddComponent<Button>();
        play = w.Create("Play", root)->AddComponent<Button>();
        locked = Hidden(w, "Locked", root);
        buy = Hidden(w, "BuyPanel", root);
        congrats = Hidden(w, "Congrats", root);
        tooFew = Hidden(w, "NotEnoughCoins", root);
        loadScreen = Hidden(w, "LoadScreen", root);
        coins = root->AddComponent<ManageCoins>();
        shop = root->AddComponent<machineSelection>();
        // All references are assigned after the component is added but before the first frame, so
        // they are complete by the time Start runs.
        shop->camera = camera;
        shop->machines = models;
        // The price of plane n sits at index n - 1, so plane 3 costs 1200. The first plane is free
        // and needs no unlock key.
        shop->machinePrices = {0, 500, 1200, 2000, 3500};
        shop->infoPanel = sheets;
        shop->machineName = name;
        shop->machinePrice = price;
        shop->scrollRect = scroll;
        shop->loadScreen = loadScreen;
        shop->nextBtn = next;
        shop->prevBtn = prev;
        shop->playBtn = play;
        shop->locked = locked;
        shop->buyPanel = buy;
        shop->congratsPanel = congrats;
        shop->notEnoughCoins = tooFew;
        shop->clickSound = Sound(w, "Click", root);
        shop->playBtnSound = Sound(w, "PlaySound", root);
        shop->arrowButton = Sound(w, "Arrow", root);
        w.Frame();  // Start
        w.Frame();  // the arrows settle a frame later
    }
    // The models on show.
    std::vector<std::string> OnShow() const {
        // Collects every visible model instead of stopping at the first, so a comparison with a
        // one-name list also fails when an old model stays visible next to the new one.
        std::vector<std::string> out;
        for (Entity* m : models)
            if (Shown(m)) out.push_back(m->name);
        return out;
    }
};

TEST(machineSelectionTest, machineSelection_AFreshInstallShowsTheFirstPlaneOpen) {
    TestWorld w;
    Shop s(w);
    EXPECT_EQ(s.shop->count, 1);
    EXPECT_EQ(s.OnShow(), std::vector<std::string>{"SKYHOPPER"});
    EXPECT_EQ(s.name->text, "SKYHOPPER");
    EXPECT_TRUE(Shown(s.camera));
    EXPECT_TRUE(s.play->interactable);
    EXPECT_FALSE(Shown(s.locked));
    EXPECT_FALSE(s.prev->interactable);
    EXPECT_TRUE(s.next->interactable);
    // The bar stands at 1 - count / 5, so the first of five planes gives 0.8 and the last gives 0.
    EXPECT_NEAR(s.bar->value(), 0.8f, 1e-5f);
    // Nothing was stored beforehand and the fallback is 0, so reading 1 proves that opening the
    // screen wrote the choice.
    EXPECT_EQ(w.store().GetInt("Player", 0), 1);
}

TEST(machineSelectionTest, machineSelection_SteppingShowsEachPlaneWithItsLockAndStopsAtBothEnds) {
    TestWorld w;
    // Unlock keys carry the zero-based index, so "Player2" opens the plane with `count` 3. The
    // plain "Player" key holds the chosen plane counted from 1.
    w.store().SetInt("Player2", 1);  // plane 3 bought earlier
    Shop s(w);
    struct Step {
        int count;
        bool open;
        const char* price;
        bool prev, next;
        float bar;
    };
    // One row per press of next, starting from plane 1. Only plane 3 is open, because its key was
    // stored above; its price is still shown. The bar drops by 0.2 each time, and next goes dead
    // on plane 5.
    const Step steps[] = {{2, false, "500", true, true, 0.6f},
                          {3, true, "1200", true, true, 0.4f},
                          {4, false, "2000", true, true, 0.2f},
                          {5, false, "3500", true, false, 0.0f}};
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "to plane " << step.count);
        s.shop->next();
        // Both arrows are off right after a step and come back in the following frame, which is
        // why the final button states are checked only after `w.Frame()`.
        EXPECT_FALSE(s.next->interactable) << "a second tap in the same frame is ignored";
        EXPECT_FALSE(s.prev->interactable);
        w.Frame();
        EXPECT_EQ(s.shop->count, step.count);
        EXPECT_EQ(s.OnShow(), std::vector<std::string>{s.models[static_cast<std::size_t>(step.count - 1)]->name});
        EXPECT_EQ(s.price->text, step.price);
        EXPECT_EQ(Shown(s.locked), !step.open);
        EXPECT_EQ(s.play->interactable, step.open);
        EXPECT_EQ(s.prev->interactable, step.prev);
        EXPECT_EQ(s.next->interactable, step.next);
        EXPECT_NEAR(s.bar->value(), step.bar, 1e-5f);
        EXPECT_TRUE(s.sheets[static_cast<std::size_t>(step.count - 1)]->isActiveAndEnabled());
        // Index `count` - 2 is the plane just left. The first row has `count` 2, so the index
        // starts at 0 and stays valid.
        EXPECT_FALSE(s.sheets[static_cast<std::size_t>(step.count - 2)]->isActiveAndEnabled());
    }
    EXPECT_EQ(w.store().GetInt("Player", 0), 1) << "browsing does not choose";
    // Walks from plane 5 down to plane 1, one frame per step, so that the prev arrow can be
    // checked at the lower end.
    for (int back = 4; back >= 1; --back) {
        s.shop->prev();
        w.Frame();
        EXPECT_EQ(s.shop->count, back);
    }
    EXPECT_FALSE(s.prev->interactable);
    EXPECT_TRUE(s.next->interactable);
}

TEST(machineSelectionTest, machineSelection_BuyingWithExactlyThePriceUnlocksAndChoosesThePlane) {
    TestWorld w;
    StartAnalytics(w);
    w.store().SetInt("Coins", 1200);
    Shop s(w);
    // Calling the handler directly does not pass through the disabled arrow, so two calls in one
    // frame move from plane 1 to plane 3. One frame afterwards is enough to settle the screen.
    s.shop->next();
    s.shop->next();
    w.Frame();
    ASSERT_EQ(s.shop->count, 3);
    // The panel is opened by hand, so that finding it closed after the purchase shows that
    // `BuyRobot` closed it.
    s.buy->SetActive(true);
    s.shop->BuyRobot();
    // The fallback of -1 tells a stored balance of 0 (1200 - 1200) from a missing key.
    EXPECT_EQ(w.store().GetInt("Coins", -1), 0);
    EXPECT_EQ(w.store().GetInt("Player2", 0), 1);
    // Buying also makes the plane the chosen one, without a call to `play`.
    EXPECT_EQ(w.store().GetInt("Player", 0), 3);
    EXPECT_FALSE(Shown(s.locked));
    EXPECT_TRUE(s.play->interactable);
    EXPECT_FALSE(Shown(s.buy));
    EXPECT_TRUE(Shown(s.congrats));
    EXPECT_FALSE(Shown(s.tooFew));
    EXPECT_THAT(CustomEvents(), Contains("Plane_Unlocked_3"));

    // A second press on the buy button of a plane now owned sells nothing.
    w.store().SetInt("Coins", 5000);
    // A second sale would leave 5000 - 1200 = 3800 coins. The balance has to stay at 5000, and the
    // panel for too few coins has to stay closed as well.
    s.shop->BuyRobot();
    EXPECT_EQ(w.store().GetInt("Coins", -1), 5000);
    EXPECT_FALSE(Shown(s.tooFew));
}

TEST(machineSelectionTest, machineSelection_TooFewCoinsChangeNothing) {
    TestWorld w;
    StartAnalytics(w);
    // One coin below the price of 1200: together with the test that pays exactly 1200, this pins
    // the limit at coins >= price.
    w.store().SetInt("Coins", 1199);
    Shop s(w);
    s.shop->next();
    s.shop->next();
    w.Frame();
    s.buy->SetActive(true);
    s.shop->BuyRobot();
    EXPECT_TRUE(Shown(s.tooFew));
    // The buy panel stays open beneath the message, unlike after a successful purchase.
    EXPECT_TRUE(Shown(s.buy));
    EXPECT_FALSE(Shown(s.congrats));
    EXPECT_TRUE(Shown(s.locked));
    EXPECT_EQ(w.store().GetInt("Coins", -1), 1199);
    // `HasKey` is stricter than reading a value: even a stored 0 for this plane would fail.
    EXPECT_FALSE(w.store().HasKey("Player2"));
    EXPECT_EQ(w.store().GetInt("Player", 0), 1);
    EXPECT_THAT(CustomEvents(), Not(Contains("Plane_Unlocked_3")));
}

TEST(machineSelectionTest, machineSelection_PlayChoosesTheShownPlaneAndLeadsToModeSelection) {
    TestWorld w;
    StartAnalytics(w);
    // Plane 4 is owned through its zero-based key and is also the stored choice, so the shop opens
    // on it and no stepping is needed.
    w.store().SetInt("Player3", 1);
    w.store().SetInt("Player", 4);
    // `backScene` is static and outlives a single shop, so it gets a different value first;
    // otherwise one left by earlier code could satisfy the check below.
    ModeSelection::backScene = "MainMenu";
    Shop s(w);
    ASSERT_EQ(s.shop->count, 4);
    s.shop->play();
    EXPECT_EQ(w.store().GetInt("Player", 0), 4);
    EXPECT_EQ(ModeSelection::backScene, "PlaneSelection");
    EXPECT_TRUE(Shown(s.loadScreen));
    EXPECT_THAT(CustomEvents(), Contains("Plane_Selected_4"));
}

TEST(machineSelectionTest, machineSelection_ALockedPlaneCannotBeFlown) {
    TestWorld w;
    StartAnalytics(w);
    Shop s(w);
    s.shop->next();
    w.Frame();
    s.shop->play();  // a press that reached the handler past the disabled button
    EXPECT_FALSE(Shown(s.loadScreen));
    // The choice stays on plane 1 although plane 2 is on show, so `play` checks ownership before
    // it stores anything.
    EXPECT_EQ(w.store().GetInt("Player", 0), 1);
    EXPECT_THAT(CustomEvents(), Not(Contains("Plane_Selected_2")));
}

TEST(machineSelectionTest, machineSelection_AStoredPlaneTheShopDoesNotHaveShowsTheNearestOne) {
    struct Case {
        int stored, shown;
    };
    // Numbers outside 1 to 5 are pulled to the closer end: 0 and -3 give 1, 9 gives 5. Each case
    // builds its own world, so no stored value carries over.
    for (const Case& c : {Case{0, 1}, Case{9, 5}, Case{-3, 1}}) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored);
        TestWorld w;
        w.store().SetInt("Player", c.stored);
        Shop s(w);
        EXPECT_EQ(s.shop->count, c.shown);
        EXPECT_EQ(s.OnShow().size(), 1u);
        // The corrected number is written back to the store, not only used for display.
        EXPECT_EQ(w.store().GetInt("Player", 0), c.shown);
    }
}

}  // namespace
}  // namespace sky::test
