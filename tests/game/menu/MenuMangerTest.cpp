/*
 * Checks the mission menu: choosing a mission, browsing and buying models, the sound and quality
 * settings, and loading a level. MenuRig builds the whole screen and fills the component's fields;
 * the first frame afterwards starts it, so stored progress, cash or selection is written before
 * that frame. The tests then call the button methods directly and compare the active flags of the
 * entity lists, the label texts and the stored keys. Missions and models are counted from 0 in the
 * code, while mission entities and level scenes are named from 1.
 */
#include "game/menu/MenuManger.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/ModelWorth.hpp"
#include "tests/game/menu/MenuPanelKit.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// The mission menu as its scene wires it, with three shop models.
struct MenuRig {
    MenuManger* m = nullptr;
    TestPanel main, store, loading;
    std::vector<Entity*> previews, locks, models;

    // Needs a living TestWorld, and at most four worths because there are only four model names.
    // By default the first model costs nothing and the other two cost 500 and 900.
    explicit MenuRig(const std::vector<int>& worths = {0, 500, 900}) {
        Entity* root = Entity::Create("Menu");
        main = MakePanel("Main", root);
        store = MakePanel("Store", root);
        loading = MakePanel("Loading", root);
        m = root->AddComponent<MenuManger>();
        m->CurrentMenu = main.menu1;
        m->StoreMenu = store.menu1;
        m->loading = loading.menu1;
        m->AcceptBtn = Entity::Create("Start", root);
        m->LockImage = Entity::Create("Lock", root);
        // Names run from 1 and indexes from 0, so "Mission1" is previews[0]. Both lists need the
        // same length, as one mission number selects from each.
        for (int i = 1; i <= 30; ++i) {
            previews.push_back(Entity::Create("Mission" + std::to_string(i), root));
            locks.push_back(Entity::Create("Lock" + std::to_string(i), root));
        }
        m->GraphicArray = previews;
        m->missionLocks = locks;
        m->Model = Entity::Create("Model", root);
        const char* names[] = {"Skylark", "Kestrel", "Otter", "Falcon"};
        for (std::size_t i = 0; i < worths.size(); ++i) {
            // The entity's name is also the store key that marks the model as owned, so renaming a
            // model here breaks the checks on "Skylark", "Kestrel" and "Otter".
            Entity* e = Entity::Create(names[i], m->Model);
            e->AddComponent<ModelWorth>()->Worth = worths[i];
            models.push_back(e);
        }
        m->Models = models;
        m->LockGun = Entity::Create("Buy", root);
        m->AcceptGun = Entity::Create("Select", root);
        m->WorthText = Entity::Create("Worth", root)->AddComponent<Text>();
        m->sound = Entity::Create("Sound", root)->AddComponent<Text>();
    }

    // Reads each entity's own flag and ignores its parents, so the result stays meaningful even
    // while the Model entity above the models is hidden.
    std::vector<bool> Shown(const std::vector<Entity*>& list) const {
        std::vector<bool> out;
        for (Entity* e : list) out.push_back(e->activeSelf());
        return out;
    }
};

// The expected pattern when one entry of a list is shown. An index at or past n gives all false.
std::vector<bool> OnlyAt(std::size_t n, std::size_t index) {
    std::vector<bool> v(n, false);
    if (index < n) v[index] = true;
    return v;
}

TEST(MenuMangerTest, PreselectsTheNextMissionAndLocksThosePastTheCleared) {
    TestWorld w;
    // Three cleared missions are indexes 0 to 2, so index 3 is the next one. It is preselected and
    // open, and the locks cover 4 to 29.
    w.store().SetInt("levelscleared", 3);
    MenuRig r;
    w.Frame();
    EXPECT_EQ(w.store().GetInt("MissionSelected"), 3);
    EXPECT_EQ(r.Shown(r.previews), OnlyAt(30, 3));
    std::vector<bool> locked(30, true);
    for (int m = 0; m <= 3; ++m) locked[static_cast<std::size_t>(m)] = false;
    EXPECT_EQ(r.Shown(r.locks), locked);

    struct Case {
        int mission;
        bool open;
    };
    // Missions 3 and 4 sit on either side of the limit. A locked mission is still stored and
    // previewed; only the start button gives way to the lock picture.
    for (Case c : {Case{0, true}, Case{3, true}, Case{4, false}, Case{29, false}}) {
        r.m->Level_selected(c.mission);
        EXPECT_EQ(w.store().GetInt("MissionSelected"), c.mission);
        EXPECT_EQ(r.m->AcceptBtn->activeSelf(), c.open) << "mission " << c.mission;
        EXPECT_EQ(r.m->LockImage->activeSelf(), !c.open) << "mission " << c.mission;
        EXPECT_EQ(r.Shown(r.previews), OnlyAt(30, static_cast<std::size_t>(c.mission)));
    }
}

TEST(MenuMangerTest, StartOpensItsCurrentPanelUnlocksTheFirstModelAndRunsTime) {
    TestWorld w;
    w.store();
    Time::timeScale = 0.0000001f;  // left frozen by the mission the player came from
    // A selection left from an earlier visit, which start-up must put back to 0. The check reads
    // with a default of -1 so that a missing key cannot pass for 0.
    w.store().SetInt("GunSelected", 2);
    MenuRig r;
    w.Frame();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(w.store().GetInt("Skylark"), 1);
    EXPECT_EQ(w.store().GetInt("GunSelected", -1), 0);
    EXPECT_EQ(r.m->Length_Model, 3);
    EXPECT_TRUE(r.main.menu1->isOpen());
    EXPECT_EQ(MenuManger::async2, nullptr);
}

TEST(MenuMangerTest, SteppingTheModelsStopsAtTheEndsAndShowsPriceOrEquipped) {
    TestWorld w;
    w.store();
    MenuRig r;
    w.Frame();
    // Steps from the free first model to Kestrel, which is not owned, so its price and the buy
    // button appear instead of the select button.
    r.m->Next_Model();
    EXPECT_EQ(r.m->Cur_Model, 1);
    EXPECT_EQ(w.store().GetInt("GunSelected"), 1);
    EXPECT_EQ(w.log().lines().back().text, "1") << "the new value goes to the log";
    EXPECT_EQ(r.m->WorthText->text, "500");
    EXPECT_TRUE(r.m->LockGun->activeSelf());
    EXPECT_FALSE(r.m->AcceptGun->activeSelf());
    EXPECT_EQ(r.Shown(r.models), OnlyAt(3, 1));

    r.m->Next_Model();
    r.m->Next_Model();  // past the last: stays
    EXPECT_EQ(r.m->Cur_Model, 2);
    EXPECT_EQ(w.store().GetInt("GunSelected"), 2);
    EXPECT_EQ(r.m->WorthText->text, "900");

    r.m->Prev_Model();
    r.m->Prev_Model();
    r.m->Prev_Model();  // before the first: stays
    EXPECT_EQ(r.m->Cur_Model, 0);
    EXPECT_EQ(w.store().GetInt("GunSelected"), 0);
    EXPECT_EQ(r.m->WorthText->text, "EQUIPPED");
    EXPECT_TRUE(r.m->AcceptGun->activeSelf());
    EXPECT_FALSE(r.m->LockGun->activeSelf());
    EXPECT_EQ(r.Shown(r.models), OnlyAt(3, 0));
}

// Nothing in the game ever writes "Cash": a priced model cannot be bought.
TEST(MenuMangerTest, ShortCashOpensTheStorePanelAndUnlocksNothing) {
    TestWorld w;
    w.store();
    MenuRig r;
    w.Frame();
    // Kestrel costs 500 and no cash is stored. BuyBtn must open the store panel, hide the models
    // and leave the price on the label, without creating either key.
    r.m->Next_Model();
    r.m->BuyBtn();
    EXPECT_FALSE(w.store().HasKey("Cash"));
    EXPECT_FALSE(w.store().HasKey("Kestrel"));
    EXPECT_TRUE(r.store.menu1->isOpen());
    EXPECT_FALSE(r.m->Model->activeSelf());
    EXPECT_EQ(r.m->WorthText->text, "500");
}

TEST(MenuMangerTest, EnoughCashUnlocksTheModelWithoutSpendingIt) {
    TestWorld w;
    w.store().SetInt("Cash", 700);
    MenuRig r;
    w.Frame();
    r.m->Next_Model();
    r.m->BuyBtn();
    EXPECT_EQ(w.store().GetInt("Kestrel"), 1);
    // The balance only has to reach the price and is not reduced. The next purchase is therefore
    // still judged against 700, which is short of Otter's 900.
    EXPECT_EQ(w.store().GetInt("Cash"), 700);
    EXPECT_EQ(r.m->WorthText->text, "EQUIPPED");
    EXPECT_TRUE(r.m->AcceptGun->activeSelf());
    EXPECT_FALSE(r.m->LockGun->activeSelf());
    EXPECT_FALSE(r.store.menu1->isOpen());

    r.m->Next_Model();
    r.m->BuyBtn();  // 900 is more than 700
    EXPECT_FALSE(w.store().HasKey("Otter"));
    EXPECT_TRUE(r.store.menu1->isOpen());

    r.m->Prev_Model();  // the bought one stays bought
    EXPECT_EQ(r.m->WorthText->text, "EQUIPPED");
}

TEST(MenuMangerTest, TheSoundToggleHoldsVolAndTheVolumeEveryFrame) {
    TestWorld w;
    w.store();
    MenuRig r;
    w.Frame();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(w.store().GetInt("vol", -1), 1);
    // The label names what a press will do, not the current state: it offers "SOUND OFF" while
    // sound is on. The faded colour marks the muted state.
    EXPECT_EQ(r.m->sound->text, "SOUND OFF");
    EXPECT_FLOAT_EQ(r.m->sound->color.a, 1);

    // The results are checked only after a frame, since the component applies its state to the
    // store and the listener in its frame update.
    r.m->Sound();
    w.Frame();
    EXPECT_EQ(w.store().GetInt("vol", -1), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
    EXPECT_EQ(r.m->sound->text, "SOUND ON");
    EXPECT_FLOAT_EQ(r.m->sound->color.a, 0.3f);

    // Something else turns it back on: the toggle's state wins the next frame.
    w.store().SetInt("vol", 1);
    AudioListener::volume = 1;
    w.Frame();
    EXPECT_EQ(w.store().GetInt("vol", -1), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);

    r.m->Sound();
    w.Frame();
    EXPECT_EQ(w.store().GetInt("vol", -1), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);
}

TEST(MenuMangerTest, QualityButtonsSetTheirLevelAndQuitQuits) {
    TestWorld w;
    w.store();
    MenuRig r;
    w.Frame();
    struct Case {
        void (MenuManger::*press)();
        int level;
    };
    // The order 0, 2, 1 makes each level differ from the one before it, so a button that did
    // nothing could not pass on the previous button's result.
    for (Case c : {Case{&MenuManger::Low_Quality, 0}, Case{&MenuManger::High_Quality, 2}, Case{&MenuManger::Med_Quality, 1}}) {
        (r.m->*c.press)();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    }
    EXPECT_FALSE(Device::quitRequested());
    r.m->Quit();
    EXPECT_TRUE(Device::quitRequested());
    // The quit request and the quality level are static state, so they are cleared here to keep
    // them from leaking into later tests.
    Device::Reset();
    QualitySettings::Reset();
}

// The start button: the loading panel at once, the chosen mission's scene three
// seconds of game time later, loaded in the background and kept for the label.
TEST(MenuMangerTest, StartLoadsTheChosenMissionAfterThreeSeconds) {
    TestWorld w;
    w.store().SetInt("levelscleared", 2);
    // Empty until the Menu scene's builder fills it, because the rig's entities have to be created
    // while that scene is being built.
    std::optional<MenuRig> rig;
    std::vector<SceneEntry> build{{"Menu", [&rig](Scene&) { rig.emplace(); }}};
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "Level" + std::to_string(i);
        build.push_back({name, [name](Scene&) { Entity::Create(name); }});
    }
    w.LoadScenes(build);
    // Start-up preselects mission 2 here, as two are cleared. Choosing 1 instead proves that the
    // load follows the player's choice, and index 1 means the scene "Level2".
    rig->m->Level_selected(1);
    rig->m->Load_Level1();
    EXPECT_TRUE(rig->loading.menu1->isOpen());
    // The checks at 2.9 and 3.1 seconds enclose the three second delay. Before it ends no load may
    // have begun, so async2 is still null.
    w.GameSeconds(2.9);
    EXPECT_EQ(MenuManger::async2, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    w.GameSeconds(0.2);
    ASSERT_NE(MenuManger::async2, nullptr);
    // Gives the background load frames in which to finish and switch scenes. The checks after it
    // use static state only, not the rig of the scene that was left.
    w.Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level2");
    EXPECT_TRUE(MenuManger::async2->isDone());
}

}  // namespace
}  // namespace sky::test
