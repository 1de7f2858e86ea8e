// A game controller plugged in as SDL's virtual joystick drives the menus
// and the level's panels and flies the plane, through the window's event
// pump as a real pad would: the pad path is tested without a pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransformUtility.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "scenes/hud/HudInput.hpp"
#include "services/AdSdk.hpp"
#include "tests/window/GameWindow.hpp"

namespace sky::windowtest {
namespace {

constexpr const char* kPadName = "Skyhop Test Pad";

// A pad with every game-controller button and axis, attached for the test.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = kPadName;
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() {
        if (stick_) SDL_JoystickClose(stick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return stick_ != nullptr; }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick_, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, a, value); }

private:
    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

std::string FocusedPath() {
    const Selectable* f = EventSystem::Current().focused();
    return f ? f->entity().Path() : "(nothing)";
}

class PadMenusTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }

    // Down for two frames and up again, as a thumb does.
    void Tap(SDL_GameControllerButton b) {
        pad->Button(b, true);
        game.Frames(2);
        pad->Button(b, false);
        game.Frames(2);
    }

    // The d-pad towards `path` until it has the focus: the first push only
    // shows where the focus is.
    void WalkTo(const std::string& path) {
        for (int i = 0; i < 8 && !(FocusedPath() == path && EventSystem::Current().focusVisible()); ++i) {
            const Selectable* f = EventSystem::Current().focused();
            Vector2 from{}, to{};
            const Entity* target = Entity::Find(path);
            if (!f || !EventSystem::Current().focusVisible() || !target ||
                !RectTransformUtility::ScreenCenterOf(&f->entity(), from) ||
                !RectTransformUtility::ScreenCenterOf(target, to)) {
                Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
                continue;
            }
            const Vector2 d = to - from;
            if (std::abs(d.x) > std::abs(d.y))
                Tap(d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            else
                Tap(d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        EXPECT_EQ(FocusedPath(), path);
    }

    // The advert that the game shows at these moments closes with A on its
    // close button, the only button in reach while it covers the screen.
    void CloseAdvert() {
        WalkTo("Adverts/FullScreen/Card/Close");
        Tap(SDL_CONTROLLER_BUTTON_A);
        EXPECT_TRUE(game.FramesUntil([] { return AdSdk::Showing() == nullptr; }, 2.0)) << "A closes the advert";
    }
    void CloseAdvertIfShown() {
        if (game.FramesUntil([] { return AdSdk::Showing() != nullptr; }, 2.0)) CloseAdvert();
    }
    // Frames until the entity is active and nothing covers the screen,
    // closing the adverts that come meanwhile (they load in their own time).
    bool UntilShown(const std::string& path, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (AdSdk::Showing()) CloseAdvert();
            if (GameWindow::Active(path) && !AdSdk::Showing()) return true;
            game.Frame();
        }
        return false;
    }

    // Plugs the pad in and waits until the game has seen it.
    void PlugIn() {
        pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->attached()) << SDL_GetError();
        ASSERT_TRUE(game.FramesUntil([this] { return log.Contains(std::string("Gamepad connected: ") + kPadName); }, 5.0));
    }
    // A on the widget at `path`, reached by the d-pad.
    void Press(const std::string& path) {
        WalkTo(path);
        Tap(SDL_CONTROLLER_BUTTON_A);
    }
    // Y starts the engine and the right trigger opens the throttle: the plane rolls.
    void RollOnThePad() {
        auto* plane = Entity::FindByType<AirplaneControl>();
        auto* hud = Entity::FindByType<HudInput>();
        ASSERT_NE(plane, nullptr);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->throttle, nullptr);
        Tap(SDL_CONTROLLER_BUTTON_Y);
        EXPECT_TRUE(game.FramesUntil([plane] { return plane->isEngineTurnedOn; }, 1.0)) << "Y is the engine switch";
        pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
        EXPECT_TRUE(game.FramesUntil([hud] { return hud->throttle->value() > 0.9f; }, 5.0))
            << "the throttle is at " << hud->throttle->value();
        pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        EXPECT_TRUE(game.FramesUntil([plane] { return plane->rigBody && plane->rigBody->velocity().magnitude() > 3; }, 10.0))
            << "the plane rolls on the throttle";
    }
    static bool InScene(const std::string& name) { return SceneManager::GetActiveScene().name == name; }

    GameWindow game{"pad-menus"};
    LogCapture log;
    std::unique_ptr<VirtualPad> pad;
};

TEST_F(PadMenusTest, DPadAndAWorkThePausePanelAndTheTriggerFlies) {
    ASSERT_TRUE(game.Open("Gameplay", 1280, 720, [](SettingsStore& s) {
        s.SetInt("Mode", 1);
        s.SetInt("CurrentLevel1", 1);
        s.SetInt("Player", 1);
    }));
    ASSERT_NO_FATAL_FAILURE(PlugIn());

    // The level opens with an advert and the story; A closes both.
    ASSERT_TRUE(UntilShown("Gameplay/Panels/Story/OK", 20.0));
    WalkTo("Gameplay/Panels/Story/OK");
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(game.FramesUntil([] { return !GameWindow::Active("Gameplay/Panels/Story"); }, 2.0));

    // In flight the d-pad is the flight controls': it moves no focus.
    const std::string before = FocusedPath();
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(FocusedPath(), before);

    // The pause button by the keyboard's Enter, then the panel by the pad.
    Entity* pauseButton = Entity::Find("Gameplay/Hud/Pause");
    ASSERT_NE(pauseButton, nullptr);
    ASSERT_TRUE(EventSystem::Current().SetFocus(pauseButton->GetComponent<Selectable>()));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    ASSERT_TRUE(game.FramesUntil([] { return GameWindow::Active("Gameplay/Panels/Pause"); }, 2.0));
    CloseAdvertIfShown();
    game.Shot("pad_pause_panel");
    WalkTo("Gameplay/Panels/Pause/Buttons/Restart");
    WalkTo("Gameplay/Panels/Pause/Buttons/Resume");
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(game.FramesUntil([] { return !GameWindow::Active("Gameplay/Panels/Pause"); }, 2.0));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(EventSystem::Current().focusVisible()) << "back in flight no focus shows";

    ASSERT_NO_FATAL_FAILURE(RollOnThePad());
    game.Shot("pad_flying");
}

TEST_F(PadMenusTest, DPadAAndBWalkTheMenusIntoALevelThatThePadFlies) {
    ASSERT_TRUE(game.Open("MainMenu", 1280, 720));
    ASSERT_NO_FATAL_FAILURE(PlugIn());

    // A new player's main menu opens with the daily rewards: A claims day 1
    // and closes the popup.
    ASSERT_TRUE(UntilShown("MainMenu/Panels/DailyReward/Card/Days/Day1", 20.0));
    Press("MainMenu/Panels/DailyReward/Card/Days/Day1");
    EXPECT_TRUE(game.FramesUntil([this] { return game.loop().store().GetInt("Coins") == 1000; }, 2.0))
        << "A claims the day's 1000 coins";
    Press("MainMenu/Panels/DailyReward/Card/Close");
    ASSERT_TRUE(game.FramesUntil([] { return !GameWindow::Active("MainMenu/Panels/DailyReward"); }, 2.0));

    // B is Back: it asks whether to leave, and A on STAY stays.
    ASSERT_TRUE(UntilShown("MainMenu/Canvas/Buttons/Play", 5.0));
    Tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(game.FramesUntil([] { return GameWindow::Active("MainMenu/Panels/Exit"); }, 2.0)) << "B opens the exit question";
    game.Frames(2);
    EXPECT_EQ(FocusedPath(), "MainMenu/Panels/Exit/Card/Buttons/Stay") << "the focus moves into the question";
    Press("MainMenu/Panels/Exit/Card/Buttons/Stay");
    ASSERT_TRUE(game.FramesUntil([] { return !GameWindow::Active("MainMenu/Panels/Exit"); }, 2.0));
    game.Shot("pad_main_menu");

    // PLAY, the flight missions, level 1: each screen through its loading
    // screen and the advert it brings.
    Press("MainMenu/Canvas/Buttons/Play");
    ASSERT_TRUE(game.FramesUntil([] { return InScene("ModeSelection"); }, 20.0)) << "PLAY leads to the modes";
    ASSERT_TRUE(UntilShown("ModeSelection/Canvas/Modes/FlightSim", 10.0));
    game.Shot("pad_mode_selection");
    Press("ModeSelection/Canvas/Modes/FlightSim");
    ASSERT_TRUE(game.FramesUntil([] { return InScene("LevelSelection"); }, 20.0)) << "a mode leads to its levels";
    EXPECT_EQ(game.loop().store().GetInt("Mode"), 1);
    ASSERT_TRUE(UntilShown("LevelSelection/Canvas/List/Content/Level1", 10.0));
    game.Shot("pad_level_selection");
    Press("LevelSelection/Canvas/List/Content/Level1");
    ASSERT_TRUE(game.FramesUntil([] { return InScene("Gameplay"); }, 20.0)) << "level 1 leads to the flight";
    EXPECT_EQ(game.loop().store().GetInt("CurrentLevel1"), 1);

    // The story, then a little flight on the pad.
    ASSERT_TRUE(UntilShown("Gameplay/Panels/Story/OK", 20.0));
    Press("Gameplay/Panels/Story/OK");
    ASSERT_TRUE(game.FramesUntil([] { return !GameWindow::Active("Gameplay/Panels/Story"); }, 2.0));
    ASSERT_NO_FATAL_FAILURE(RollOnThePad());
    game.Shot("pad_menus_flying");
}

}  // namespace
}  // namespace sky::windowtest
