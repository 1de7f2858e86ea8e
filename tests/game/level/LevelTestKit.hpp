#pragma once
// A gameplay scene as the scene builder lays it out, cut down to what the
// level components touch, plus a small plane and physics helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/core/SoundController.hpp"
#include "game/level/ControlTower.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/level/Level.hpp"
#include "game/level/Timer.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {

// Class-wide state starts clean with each test world (ClassState).
class LevelTest : public ::testing::Test {};

inline std::shared_ptr<AudioClip> TestClip(const std::string& name, float seconds = 1) {
    return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f), 8000);
}

inline bool Shown(const Entity* e) { return e && e->activeInHierarchy(); }

struct SceneOptions {
    int tasks = 1;                       // 0: no level script
    std::vector<float> cutSceneTimes;    // one cutscene per entry
    bool startCutscene = false;
    bool tower = false;
};

inline SceneOptions Tasks(int tasks, std::vector<float> cutSceneTimes = {}, bool startCutscene = false,
                          bool tower = false) {
    SceneOptions o;
    o.tasks = tasks;
    o.cutSceneTimes = std::move(cutSceneTimes);
    o.startCutscene = startCutscene;
    o.tower = tower;
    return o;
}

// The gameplay scene: references with ten levels, two planes and twelve
// start points, the outcome manager, the sound manager and, as asked, a
// level script and a control tower. `extra` runs inside the build batch so
// it can add and fill components before anything wakes. One frame runs Start.
struct LevelScene {
    TestWorld& w;
    Entity* root = nullptr;
    GamePlayReferences* refs = nullptr;
    GamePlayManager* manager = nullptr;
    SoundController* sounds = nullptr;
    Level* level = nullptr;
    ControlTower* tower = nullptr;
    std::vector<Entity*> tasks;
    std::vector<Entity*> cutScenes;
    Entity* startCutscene = nullptr;

    LevelScene(TestWorld& world, SceneOptions o = {}, const std::function<void(LevelScene&)>& extra = {}) : w(world) {
        w.store();
        w.engine().BeginBatch();
        root = w.Create("Gameplay");
        refs = root->AddComponent<GamePlayReferences>();
        Entity* levelsRoot = w.Create("Levels", root);
        for (int i = 1; i <= 10; ++i) {
            Entity* l = w.Create("Level" + std::to_string(i), levelsRoot);
            l->SetActive(false);
            refs->levels.push_back(l);
        }
        for (int i = 1; i <= 2; ++i) {
            Entity* p = w.Create("Plane" + std::to_string(i), root);
            p->SetActive(false);
            refs->players.push_back(p);
        }
        for (int i = 1; i <= 12; ++i) {
            Entity* s = w.Create("Start" + std::to_string(i), root);
            s->transform().SetPosition({100.0f * i, 20, 0});
            s->transform().SetEulerAngles({0, 10.0f * i, 0});
            refs->startPos.push_back(&s->transform());
        }
        Entity* canvas = w.Create("Canvas", root);
        auto panel = [&](const char* name) {
            Entity* e = w.Create(name, canvas);
            e->SetActive(false);
            return e;
        };
        refs->levelComplete = panel("LevelComplete");
        refs->lastLevelComplete = panel("LastLevelComplete");
        refs->levelFailed = panel("LevelFailed");
        refs->pausePanel = panel("Pause");
        refs->storyPanel = panel("Story");
        refs->okButton = w.Create("OK", refs->storyPanel);
        refs->rewardText = w.Create("Reward", canvas)->AddComponent<Text>();
        refs->totallRewardText = w.Create("Total", canvas)->AddComponent<Text>();
        refs->rewardText->text = "reward";
        refs->totallRewardText->text = "total";
        refs->Player = w.Create("PlayerRoot", root);

        manager = root->AddComponent<GamePlayManager>();

        Entity* soundRoot = w.Create("Sounds", root);
        sounds = soundRoot->AddComponent<SoundController>();
        auto source = [&](const char* name) {
            auto* s = w.Create(name, soundRoot)->AddComponent<AudioSource>();
            s->clip = TestClip(name);
            return s;
        };
        sounds->normalBtnSound = source("Click");
        sounds->levelCompleteSound = source("Complete");
        sounds->levelFailedSound = source("Failed");
        sounds->GamePlayBGMusic = source("Music");
        sounds->CollectSound = source("Collect");
        sounds->clearForLanding = source("ClearForLanding");
        sounds->groundHit = source("GroundHit");

        if (o.tasks > 0) {
            Entity* script = w.Create("LevelScript", root);
            level = script->AddComponent<Level>();
            for (int i = 0; i < o.tasks; ++i) tasks.push_back(w.Create("Task" + std::to_string(i + 1), script));
            for (std::size_t i = 0; i < o.cutSceneTimes.size(); ++i) {
                Entity* c = w.Create("Cutscene" + std::to_string(i + 1), script);
                c->SetActive(false);
                cutScenes.push_back(c);
            }
            level->tasks = tasks;
            level->cutScenes = cutScenes;
            level->cutSceneTime = o.cutSceneTimes;
            if (o.startCutscene) {
                startCutscene = w.Create("StartCutscene", script);
                startCutscene->SetActive(false);
                level->StartCutscene = startCutscene;
            }
        }
        if (o.tower) {
            Entity* box = w.Create("TowerBox", canvas);
            box->AddComponent<Image>();
            box->SetActive(false);
            Entity* label = w.Create("TowerText", box);
            tower = root->AddComponent<ControlTower>();
            tower->text = label->AddComponent<Text>();
        }
        if (extra) extra(*this);
        w.engine().EndBatch();
        w.Frame();
    }

    Text* towerText() const { return tower->text; }
    Entity* towerBox() const { return tower->text->entity().parent(); }
};

// A flying body: gravity off, moving at `velocity`, its one box tagged `tag`
// (the flight model's own colliders say "Player"; its hull says "Body").
struct TestPlane {
    Entity* entity = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* box = nullptr;
    AirplaneControl* control = nullptr;

    TestPlane(TestWorld& w, Vector3 position, Vector3 velocity, bool withControl = true,
              const std::string& tag = "Player") {
        w.engine().BeginBatch();
        entity = w.Create("TestPlane");
        entity->tag = tag;
        entity->transform().SetPosition(position);
        body = entity->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->angularDrag = 0;
        box = entity->AddComponent<BoxCollider>();
        box->size = {2, 1, 2};
        if (withControl) control = entity->AddComponent<AirplaneControl>();
        w.engine().EndBatch();
        body->SetVelocity(velocity);
    }
    // Moves the body somewhere else at once, keeping or setting its velocity.
    void Teleport(Vector3 p, Vector3 v) {
        entity->transform().SetPosition(p);
        body->SetVelocity(v);
    }
};

inline BoxCollider* AddBox(Entity* e, Vector3 size, bool trigger) {
    auto* b = e->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
}

// Frames of game time with the physics step as the frame, so each frame runs
// exactly one step at time scale 1.
inline void Steps(TestWorld& w, double seconds) {
    int n = static_cast<int>(seconds / Time::fixedDeltaTime + 0.5);
    w.FixedSteps(n);
}

}  // namespace sky::test
