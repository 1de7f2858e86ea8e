/*
 * Runs the main menu component inside a simulated world and checks what its buttons, sliders and
 * back key do to the panels, the audio, the settings store and the device. BuildMenu creates the
 * scene, wires the component's fields and runs the first frame, so a test that needs stored
 * settings or a damaged save has to prepare them before calling it. After that a test presses a
 * button by calling the method directly, moves a slider through SetValue, or queues a key and runs
 * a frame. Tests that go through a table build a new world and menu for each row.
 */
#include "game/menu/MenuButtons.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/ClipSynth.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

// What BuildMenu hands to the tests. The pointers are borrowed: the tests never delete them.
struct Menu {
    MenuButtons* buttons = nullptr;
    AudioSource* music = nullptr;
};

// Makes a two-position switch out of a slider: with whole numbers from 1 to 2 it can only rest on
// 1, which the tests treat as off, or 2, which they treat as on. That is why a stored 0 matches no
// position.
Slider* MakeSlider(TestWorld& world, const char* name, Entity* parent) {
    Entity* e = world.Create(name, parent);
    e->AddComponent<RectTransform>();
    auto* s = e->AddComponent<Slider>();
    s->minValue = 1;
    s->maxValue = 2;
    s->wholeNumbers = true;
    return s;
}

// The main menu as its scene wires it, with the menu music beside it; started.
Menu BuildMenu(TestWorld& world) {
    Menu m;
    world.store();
    // All the wiring is done between BeginBatch and EndBatch, and the frame runs only afterwards,
    // so the component's first frame finds every field below already set.
    world.engine().BeginBatch();
    Entity* music = world.Create("BGMLoop");
    music->tag = "BGMLoop";
    // MenuButtons gets no pointer to this source, yet its music slider is expected to change this
    // volume.
    m.music = music->AddComponent<AudioSource>();
    music->AddComponent<BGMLoop>();
    Entity* root = world.Create("MainMenu");
    MenuButtons* b = root->AddComponent<MenuButtons>();
    // Panels are direct children of the menu root and hidden unless asked otherwise. Their names
    // matter, because the back key test looks them up with FindChild.
    auto panel = [&](const char* name, bool shown = false) {
        Entity* e = world.Create(name, root);
        e->SetActive(shown);
        return e;
    };
    // Starts out visible so that the fresh install test can prove that starting the menu closes
    // it.
    b->PrivPolicy = panel("Privacy", true);
    b->ExitPanel = panel("Exit");
    b->SettingsPanel = panel("Settings");
    b->loadScreen = panel("ModeLoadScreen");
    b->planeLoadingScreen = panel("PlaneLoadScreen");
    b->removeAds = panel("RemoveAds", true);
    b->noticePanel = panel("Notice");
    b->noticeText = world.Create("Text", b->noticePanel)->AddComponent<Text>();
    // This panel has no field of its own and is reachable only through the list, so it shows that
    // the back key also respects the panels listed there.
    b->otherPanels = {panel("NoAds")};
    b->soundSlider = MakeSlider(world, "Sound", b->SettingsPanel);
    b->musicSlider = MakeSlider(world, "Music", b->SettingsPanel);
    b->vibSlider = MakeSlider(world, "Vibration", b->SettingsPanel);
    // The listeners drop the value they are passed, so each Change method has to read its own
    // slider. They are added after MakeSlider has set the range, so setting the range cannot
    // trigger them.
    b->soundSlider->onValueChanged.AddListener([b](float) { b->ChangeSound(); });
    b->musicSlider->onValueChanged.AddListener([b](float) { b->ChangeMusic(); });
    b->vibSlider->onValueChanged.AddListener([b](float) { b->ChangeVib(); });
    b->NormalSounds = world.Create("Click", root)->AddComponent<AudioSource>();
    b->playBtn = world.Create("PlaySound", root)->AddComponent<AudioSource>();
    b->NormalSounds->clip = b->playBtn->clip = ClipSynth::Get("button_click");
    world.engine().EndBatch();
    world.Frame();
    m.buttons = b;
    return m;
}

TEST(MenuButtons, FreshInstall_FullVolumeEverySliderOnAndThePolicyAccepted) {
    TestWorld world;
    Menu m = BuildMenu(world);
    MenuButtons& b = *m.buttons;
    // Nothing is stored yet, so 2 is the default the menu chooses, not a value it read back.
    EXPECT_FLOAT_EQ(b.soundSlider->value(), 2);
    EXPECT_FLOAT_EQ(b.musicSlider->value(), 2);
    EXPECT_FLOAT_EQ(b.vibSlider->value(), 2);
    EXPECT_FLOAT_EQ(m.music->volume, 1);
    EXPECT_TRUE(m.music->isPlaying());
    EXPECT_FLOAT_EQ(b.NormalSounds->volume, 1);
    EXPECT_FLOAT_EQ(b.playBtn->volume, 1);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(world.store().GetInt("Policy"), 1);
    EXPECT_FALSE(b.PrivPolicy->activeSelf()) << "the privacy panel opens only when asked for";
    EXPECT_TRUE(b.removeAds->activeSelf());
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_FALSE(b.noticePanel->activeSelf()) << "a sound save has nothing to tell";
}

TEST(MenuButtons, SlidersStoreTheirValueAndChangeTheSoundAtOnce) {
    TestWorld world;
    Menu m = BuildMenu(world);
    MenuButtons& b = *m.buttons;
    b.soundSlider->SetValue(1);
    EXPECT_FLOAT_EQ(_PlayerPrefs::GetSound(), 1);
    // Switching sound off works in two ways at once: the listener is paused and the click sources
    // drop to volume 0. Both have to be undone when the slider returns to 2.
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FLOAT_EQ(b.NormalSounds->volume, 0);
    world.Frames(3);
    EXPECT_TRUE(m.music->isSounding()) << "the menu music is exempt from the pause";
    b.soundSlider->SetValue(2);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FLOAT_EQ(b.playBtn->volume, 1);

    b.musicSlider->SetValue(1);
    EXPECT_FLOAT_EQ(_PlayerPrefs::GetMusic(), 1);
    EXPECT_FLOAT_EQ(m.music->volume, 0);
    b.musicSlider->SetValue(2);
    EXPECT_FLOAT_EQ(m.music->volume, 1);

    // Vibrations are counted from here, so any that happened earlier do not matter. Moving from 2
    // to 1 adds one and moving back adds none, which is why both checks expect before + 1.
    const int before = Device::vibrationCount();
    b.vibSlider->SetValue(1);
    EXPECT_EQ(Device::vibrationCount(), before + 1);
    EXPECT_FLOAT_EQ(_PlayerPrefs::GetVibration(), 1);
    b.vibSlider->SetValue(2);
    EXPECT_EQ(Device::vibrationCount(), before + 1) << "turning vibration on does not vibrate";
}

TEST(MenuButtons, StoredSettingsAreShownAndAStoredSoundOfZeroIsRepaired) {
    TestWorld world;
    // Stored before the menu is built, since start-up is what reads them. The 0 lies outside the
    // slider's range of 1 to 2 and must be replaced by 2, while the two 1s are valid and must
    // survive as off.
    world.store().SetFloat("Sound", 0);
    world.store().SetFloat("Music", 1);
    world.store().SetFloat("Vibration", 1);
    Menu m = BuildMenu(world);
    EXPECT_FLOAT_EQ(world.store().GetFloat("Sound"), 2) << "0 is no value of the slider";
    EXPECT_FLOAT_EQ(m.buttons->soundSlider->value(), 2);
    EXPECT_FLOAT_EQ(m.buttons->NormalSounds->volume, 1);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FLOAT_EQ(m.buttons->musicSlider->value(), 1);
    EXPECT_FLOAT_EQ(m.music->volume, 0);
    EXPECT_FLOAT_EQ(m.buttons->vibSlider->value(), 1);
}

TEST(MenuButtons, TheBackKeyAsksToExitOnlyOverTheBareMenu) {
    struct Case {
        const char* open;
        bool asks;
    };
    const Case cases[] = {{"", true}, {"Settings", false}, {"Privacy", false}, {"Notice", false}, {"NoAds", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        TestWorld world;
        Menu m = BuildMenu(world);
        if (*c.open) m.buttons->entity().FindChild(c.open)->SetActive(true);
        // Press and release are both queued before a single frame, so the menu must notice a key
        // that goes down and up within that frame.
        Input::QueueKey(KeyCode::Escape, true);
        Input::QueueKey(KeyCode::Escape, false);
        world.Frame();
        EXPECT_EQ(m.buttons->ExitPanel->activeSelf(), c.asks);
    }
    TestWorld world;
    Menu m = BuildMenu(world);
    Input::QueueKey(KeyCode::Escape, true);
    world.Frame();
    m.buttons->dontExit();
    EXPECT_FALSE(m.buttons->ExitPanel->activeSelf());
    m.buttons->Exit();
    EXPECT_TRUE(Device::quitRequested());
}

TEST(MenuButtons, OnlyPurchaseIdsOneAndTwoRemoveTheAdverts) {
    struct Case {
        int id;
        bool removes;
    };
    // The ids that are not purchases must change nothing in the store, leave the button visible
    // and write "Default" to the log. For ids 1 and 2 all three results are reversed.
    for (const Case& c : {Case{3, false}, Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.id);
        TestWorld world;
        Menu m = BuildMenu(world);
        m.buttons->InappPurchase(c.id);
        EXPECT_EQ(world.store().HasKey("Ads"), c.removes);
        EXPECT_EQ(m.buttons->removeAds->activeSelf(), !c.removes);
        EXPECT_EQ(world.log().Contains("Default"), !c.removes);
    }
    // The second half skips the purchase and starts from a store that already holds the key, as on
    // a later run of the game.
    TestWorld world;
    world.store().SetInt("Ads", 1);
    Menu m = BuildMenu(world);
    EXPECT_FALSE(m.buttons->removeAds->activeSelf()) << "adverts removed earlier: the button is gone at start";
}

TEST(MenuButtons, PlaneSelectionOpensAfterOneRealSecondEvenWithTimeStopped) {
    TestWorld world;
    Menu m = BuildMenu(world);
    // With the scale at 0 game time stands still, so only a wait measured in real time can finish.
    // The checks at 0.9 and 1.1 seconds enclose the one second delay.
    Time::timeScale = 0;
    m.buttons->PlaneSelection();
    world.RealSeconds(0.9);
    EXPECT_FALSE(m.buttons->planeLoadingScreen->activeSelf());
    world.RealSeconds(0.2);
    EXPECT_TRUE(m.buttons->planeLoadingScreen->activeSelf());
}

TEST(MenuButtons, PlayPointsModeSelectionBackHereAndOpensItsLoadingScreen) {
    TestWorld world;
    Menu m = BuildMenu(world);
    // Starts with another scene's name so that the overwrite by Play can be seen. The component
    // keeps only a pointer to this local string.
    std::string backScene = "Gameplay";
    m.buttons->backScene = &backScene;
    m.buttons->Play();
    EXPECT_EQ(backScene, "MainMenu");
    EXPECT_TRUE(m.buttons->loadScreen->activeSelf());
    EXPECT_TRUE(m.buttons->playBtn->isPlaying());
}

TEST(MenuButtons, ARecoveredSaveIsToldOnce) {
    TestWorld world;
    // The text must be on disk before BuildMenu makes this test's first store() call. The
    // temporary stream closes at the end of the statement, so the file is complete by then.
    std::ofstream(world.dataDir() / "settings.db") << "not a database at all";
    Menu m = BuildMenu(world);
    ASSERT_TRUE(m.buttons->noticePanel->activeSelf());
    EXPECT_FALSE(m.buttons->noticeText->text.empty());
    m.buttons->NoticeOk();
    EXPECT_FALSE(m.buttons->noticePanel->activeSelf());
    // The menu has already taken the notice to fill its panel, so a second reader must get
    // nothing.
    EXPECT_TRUE(world.store().TakeNotice().empty()) << "the next screen does not tell it again";
}

}  // namespace
}  // namespace sky::test
