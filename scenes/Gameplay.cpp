#include "scenes/Gameplay.hpp"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "content/GameContent.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/ClassState.hpp"
#include "game/core/ClipSynth.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/analytics/ByteBrewAnalytics.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/Mode.hpp"
#include "game/core/SoundController.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "game/ads/TimeAdHandler.hpp"
#include "game/level/GamePlayBtns.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Timer.hpp"
#include "game/tutorial/BookReadingScript.hpp"
#include "game/aircraft/AirportLanding.hpp"
#include "scenes/gameplay/GameplayUi.hpp"
#include "scenes/gameplay/LevelBuilder.hpp"
#include "scenes/gameplay/LevelSounds.hpp"
#include "scenes/gameplay/SkyLook.hpp"
#include "scenes/hud/FlightHud.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/hud/HudInput.hpp"
#include "game/aircraft/FlightRecorder.hpp"
#include "scenes/planes/PlaneBuilder.hpp"
#include "scenes/world/WorldBuilder.hpp"

namespace sky {
namespace {

// Levels 11 and 12 can be asked for (the next level after the last); they
// start on the first level's runway with no content of their own.
constexpr int kStartPoints = 12;

// What the store asks for, read the way the level bootstrap reads it.
struct Choice {
    Mode mode = Mode::Flight_Sim;
    int level = 1;
    int plane = 1;
};

Choice Stored() {
    Choice c;
    if (!SettingsStore::TryActive()) return c;
    int mode = _PlayerPrefs::GetMode();
    if (mode >= 1 && mode <= 3) {
        c.mode = static_cast<Mode>(mode);
    } else {
        Log::Error("Gameplay: stored mode {} is none of 1 (Flight_Sim), 2 (Crash_Sim), 3 (Free_Mode); showing Flight_Sim",
                   mode);
    }
    c.level = _PlayerPrefs::GetCurrentLevelNumber(mode);
    c.plane = _PlayerPrefs::GetPlayer();
    return c;
}

Entity* MainCamera(Entity& root) {
    Entity* e = Entity::Create("Main Camera", &root);
    e->tag = "MainCamera";
    auto* cam = e->AddComponent<sky::Camera>();
    cam->nearClipPlane = 1;
    cam->farClipPlane = 32000;
    e->AddComponent<SmoothCameraFollow>();
    return e;
}

// A button of the level's interface, found by its path under the scene root.
Button* ButtonAt(Entity& root, std::string_view path) {
    Entity* e = root.FindChild(path);
    Button* b = e ? e->GetComponent<Button>() : nullptr;
    if (!b) Log::Error("Gameplay: no button at {}/{}", root.name, path);
    return b;
}

void Bind(Entity& root, std::string_view path, std::function<void()> handler) {
    if (Button* b = ButtonAt(root, path)) b->onClick.AddListener(std::move(handler));
}

// Every panel button to its handler, as the scene editor would bind them.
void BindButtons(Entity& root, GamePlayBtns& btns) {
    GamePlayBtns* h = &btns;
    Bind(root, "Hud/Pause", [h] { h->Pause(); });
    Bind(root, "Panels/Story/OK", [h] { h->DestOk(); });
    for (const char* panel : {"LevelComplete", "LastLevelComplete", "LevelFailed", "Pause"}) {
        const std::string buttons = std::string("Panels/") + panel + "/Buttons/";
        Bind(root, buttons + "Menu", [h] { h->Menu(); });
        Bind(root, buttons + "Restart", [h] { h->Restart(); });
    }
    Bind(root, "Panels/LevelComplete/Buttons/Next", [h] { h->NextLevel(); });
    for (const char* panel : {"LevelComplete", "LastLevelComplete"}) {
        const std::string path = std::string("Panels/") + panel + "/Buttons/DoubleReward";
        if (Button* offer = ButtonAt(root, path)) offer->onClick.AddListener([h, offer] { h->WatchAdConfirm(offer); });
    }
    Bind(root, "Panels/Pause/Buttons/Resume", [h] { h->Resume(); });
    Bind(root, "Panels/WatchAd/Buttons/Watch", [h] { h->ShowRewardedAd(); });
    Bind(root, "Panels/WatchAd/Buttons/Cancel", [h] { h->NoInternetOk(); });
    Bind(root, "Panels/NoInternet/Buttons/OK", [h] { h->NoInternetOk(); });
    Bind(root, "Panels/RateUs/Buttons/Rate", [h] { h->RateUs(); });
    Bind(root, "Panels/RateUs/Buttons/Later", [h] { h->RateLater(); });
}

// Free flight's timed ad break: its countdown over the HUD (Hud/AdCountdown)
// and the short panel before the advert (Panels/TimerAd). Neither takes taps,
// so the flight goes on under them.
void TimedAdBreak(Entity& root, const GameplayUi& ui) {
    auto* breaks = root.AddComponent<TimeAdHandler>();
    LabelDef count;
    count.name = "AdCountdown";
    count.spot = Spot::At({0.5f, 1}, {0, -270}, {900, 80});
    count.size = TypeScale::prompt;
    count.color = Palette::gold;
    breaks->CountText = Kit::Label(ui.hud->entity(), count);
    Entity* panel = Kit::Box(ui.panels->entity(), {"TimerAd", Spot::Centre({0, 0}, {900, 200}), {SpriteShape::RoundedRectangle, Palette::card, 24, false}});
    LabelDef text;
    text.text = "ADVERTISEMENT";
    text.size = TypeScale::loading;
    Kit::Label(*panel, text);
    panel->SetActive(false);
    breaks->loadingAd = panel;
}

std::string ClockText(float seconds) {
    const int s = static_cast<int>(seconds);
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

}  // namespace

void BuildGameplay(Scene&, const GameContent& content) {
    const auto began = std::chrono::steady_clock::now();
    // A level left from its outcome panel leaves time frozen and the level
    // clock as it was: the class-wide fields declared to go back at a scene
    // load do so here (the time scale and the clock's run flag).
    ClassState::ResetAtSceneLoad();

    const Choice choice = Stored();
    const WorldLayout* layout = content.layout.get();
    const LevelPlan* plan = content.Levels(static_cast<int>(choice.mode));
    const LevelPlan::Level* playing = plan ? plan->Find(choice.level) : nullptr;

    // The analytics wrapper normally arrives from the start-up scene and keeps
    // itself across loads; a level opened directly (tests, scripts) gets its
    // own here, first, so it has named its events before the level reports its
    // start. A second copy removes itself.
    Entity::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
    Entity* root = Entity::Create("Gameplay");
    // The camera first: a plane looks for the main camera's follow component when it wakes.
    Entity* camera = MainCamera(*root);
    auto* follow = camera->GetComponent<SmoothCameraFollow>();

    Entity* sun = Entity::Create("Sun", root);
    SkyLook::Apply(playing ? playing->sky : LevelPlan::Sky::Day, *sun->AddComponent<Light>());
    LevelSounds::Build(*root);

    Entity* world = layout ? WorldBuilder::Build(*layout, root) : nullptr;
    if (world)
        for (Entity* airport : world->FindChild("Airports")->children())
            if (Entity* volume = airport->FindChild("Volume")) volume->AddComponent<AirportLanding>();

    FlightHud hud = FlightHud::Build(root);
    GameplayUi ui = GameplayUi::Build(root, layout, world);

    // Every plane, each where the stored level starts, all inactive: the
    // bootstrap moves the chosen one to its start point and activates it.
    Entity* planesRoot = Entity::Create("Planes", root);
    std::vector<Entity*> planes;
    Entity* chosen = nullptr;
    const PlaneConfig* chosenConfig = nullptr;
    if (const auto& configs = content.planes) {
        for (std::size_t i = 0; i < configs->size(); ++i) {
            const PlaneConfig& config = (*configs)[i];
            Entity* p = Instantiate(PlaneBuilder::Make(config, hud.ForPlane()), Vector3{}, Quaternion::identity(), planesRoot);
            p->SetActive(false);
            planes.push_back(p);
            if (static_cast<int>(i) + 1 == choice.plane) chosen = p, chosenConfig = &config;
        }
    } else {
        Log::Error("Gameplay: no planes to fly (data/planes.json could not be used)");
    }

    // Start points hold the root of the stored plane resting on its wheels.
    const float ride = chosenConfig ? PlaneBuilder::RideHeight(*chosenConfig) : 0;
    Entity* startsRoot = Entity::Create("StartPoints", root);
    std::vector<Transform*> starts;
    for (int n = 1; n <= kStartPoints; ++n) {
        Entity* s = Entity::Create(fmt::format("Level{}", n), startsRoot);
        const LevelPlan::Level* l = plan ? plan->Find(n) : nullptr;
        if (!l && plan && !plan->levels.empty()) l = &plan->levels.front();
        if (l && layout)
            s->transform().SetPositionAndRotation(LevelBuilder::StartPosition(*l, *layout, ride),
                                                  LevelBuilder::StartRotation(*l, *layout));
        starts.push_back(&s->transform());
    }

    Entity* levelsRoot = Entity::Create("Levels", root);
    std::vector<Entity*> levels;
    if (plan) {
        LevelBuilder::Scene scene;
        scene.world = layout;
        scene.worldRoot = world;
        scene.towerText = ui.towerText;
        scene.levelFailed = ui.levelFailed;
        scene.clockText = ui.clock;
        for (std::size_t i = 0; i < plan->levels.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            scene.beacons = n == choice.level;
            levels.push_back(LevelBuilder::Build(plan->levels[i], n, scene, levelsRoot));
        }
    }

    // The level HUD shows what the stored level needs.
    ui.clockBox->SetActive(playing && playing->Timed());
    ui.clock->text = ClockText(playing ? playing->FirstClock() : 0);
    if (playing) ui.storyTitle->text = fmt::format("LEVEL {}: {}", choice.level, playing->title);

    if (chosen) {
        follow->offset = chosenConfig->cameraOffset;
        auto* ac = chosen->GetComponent<AirplaneControl>();
        hud.input->plane = ac;
        auto* recorder = Entity::Create("Recorder", root)->AddComponent<FlightRecorder>();
        recorder->plane = ac;
        recorder->planeName = chosenConfig->name;
    }

    // Last, so everything it hands out has been built and woken before it.
    auto* manager = root->AddComponent<GamePlayManager>();
    if (content.rewards)
        for (const RewardTable::Row& r : content.rewards->rows)
            manager->rewards.push_back({r.level, r.rewardText, r.totalText, r.coins});
    auto* refs = root->AddComponent<GamePlayReferences>();
    refs->players = planes;
    refs->smoothCameraFollow = follow;
    refs->levels = levels;
    refs->startPos = starts;
    refs->controlls = hud.canvas;
    refs->mainCanvas = ui.panels;
    refs->levelComplete = ui.levelComplete;
    refs->lastLevelComplete = ui.lastLevelComplete;
    refs->levelFailed = ui.levelFailed;
    refs->pausePanel = ui.pausePanel;
    refs->rateUsPanel = ui.rateUs;
    refs->watchAd = ui.watchAd;
    refs->noInternet = ui.noInternet;
    refs->storyPanel = ui.storyPanel;
    refs->okButton = ui.okButton;
    refs->menuLoadScreen = ui.menuLoadScreen;
    refs->restartLoadScreen = ui.restartLoadScreen;
    refs->NextLevelLoadScreen = ui.nextLevelLoadScreen;
    refs->bookReadingScript = ui.story;
    refs->taskText = playing ? playing->story : std::string();
    refs->rewardText = ui.rewardText;
    refs->totallRewardText = ui.totalRewardText;
    refs->fadeImage = ui.fade;
    refs->speedText = hud.speedLabel;
    refs->Player = chosen;

    auto* btns = root->AddComponent<GamePlayBtns>();
    btns->controls = &hud.canvas->entity();
    btns->miniMap = root->FindChild("Hud/Radar");
    btns->fadeImage = ui.fade;
    btns->mainCamera = camera;
    // No opening cutscene is built: every start goes straight to the controls.
    BindButtons(*root, *btns);
    if (choice.mode == Mode::Free_Mode) TimedAdBreak(*root, ui);

    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    Log::Info("Gameplay: {} level {} with plane {} built in {:.0f} ms", ModeName(choice.mode), choice.level,
              choice.plane, ms);
}

}  // namespace sky
