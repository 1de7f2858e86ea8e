/*
 * Builds the Gameplay scene from the shipped content inside a TestWorld and checks what the player
 * meets there: the chosen level and plane, tasks that lead to an outcome, clocks, sky, dialogs and
 * the fade. Apart from the build list check, each test goes through Open, then finds entities by
 * path or through the Level and GamePlayReferences singletons. Checkpoints and tasks are completed
 * by direct calls, not by flying. An outcome panel freezes game time, so waits that span one are
 * given in real seconds, while the other waits use game seconds, frames or fixed steps.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Entity.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/core/Mode.hpp"
#include "game/aircraft/DestroyBuilding.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/level/CheckPointsManager.hpp"
#include "game/level/ControlTower.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/Level.hpp"
#include "game/level/Task_Complete.hpp"
#include "game/level/Timer.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/presentation/MiniMapGTA.hpp"
#include "game/presentation/SkyboxControl.hpp"
#include "game/tutorial/BookReadingScript.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/Gameplay.hpp"
#include "content/levels/LevelLoader.hpp"
#include "content/planes/PlaneLoader.hpp"
#include "game/aircraft/AirportLanding.hpp"
#include "tests/support/TestWorld.hpp"
#include "tests/content/ShippedContent.hpp"

namespace sky {
namespace {

// Opens the Gameplay scene as a player arriving from the menus would: with
// the mode, level and plane in the store.
void Open(TestWorld& world, int mode, int level, int plane) {
    // The store has to be filled before the scene loads, since the scene picks its level and plane
    // from it. The level's key carries the mode: mode 2 with level 6 is stored as CurrentLevel2 =
    // 6.
    world.store().SetInt("Mode", mode);
    world.store().SetInt(fmt::format("CurrentLevel{}", mode), level);
    world.store().SetInt("Player", plane);
    world.LoadScenes({{"Gameplay", [](Scene& s) { BuildGameplay(s, *ShippedContent()); }}});
    world.Frames(2);
}

// Entity::Find returns inactive entities too, so finding one is not enough and the hierarchy is
// asked as well. A path that matches nothing also reads as not shown, so a path expected to be
// hidden must be spelt with care.
bool Shown(const char* path) {
    Entity* e = Entity::Find(path);
    return e && e->activeInHierarchy();
}

// Distance over the ground with the height left out, so that a plane in the air or on its wheels
// can be compared with a point on the map.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(GameplayScene, BuildList_HasItAtIndex5) {
    auto list = BuildList(ShippedContent());
    // Index 6 is read below, so the list must hold at least seven entries before the test goes on.
    ASSERT_GT(list.size(), 6u);
    EXPECT_EQ(list[5].name, "Gameplay");
    EXPECT_EQ(list[4].name, "PlaneSelection");
    EXPECT_EQ(list[6].name, "Menu");
}

// Each case runs in a fresh TestWorld. The stored level and the level that plays differ only in
// the last case, where free flight has 7 in the store and still plays level 1.
TEST(GameplayScene, Build_ActivatesExactlyTheStoredLevelAndPlane) {
    auto planes = ShippedContent()->planes;
    ASSERT_TRUE(planes);
    struct Case {
        int mode, level, plane;
        int plays;  // the level that must show
    };
    // Free flight has one level, whatever its stored number says.
    for (Case c : {Case{1, 1, 1, 1}, Case{1, 4, 3, 4}, Case{1, 10, 6, 10}, Case{2, 6, 2, 6}, Case{2, 10, 5, 10},
                   Case{3, 7, 4, 1}}) {
        SCOPED_TRACE(fmt::format("mode {} level {} plane {}", c.mode, c.level, c.plane));
        TestWorld world;
        Open(world, c.mode, c.level, c.plane);
        auto plan = ShippedContent()->Levels(c.mode);
        ASSERT_TRUE(plan);
        EXPECT_EQ(world.log().Count(LogLevel::Error), 0);

        const int levels = LevelLoader::LevelCount(c.mode);
        for (int n = 1; n <= levels; ++n) {
            Entity* level = Entity::Find(fmt::format("Gameplay/Levels/Level{}", n));
            ASSERT_TRUE(level) << n;
            EXPECT_EQ(level->activeInHierarchy(), n == c.plays) << "level " << n;
        }
        // One number past the last must find nothing, which together with the loop above fixes the
        // number of levels in the scene.
        EXPECT_FALSE(Entity::Find(fmt::format("Gameplay/Levels/Level{}", levels + 1)));
        ASSERT_TRUE(Level::instance);
        EXPECT_EQ(&Level::instance->entity(), Entity::Find(fmt::format("Gameplay/Levels/Level{}", c.plays)));

        Entity* chosen = nullptr;
        // The store numbers planes from 1 while the list starts at 0, so plane 3 is (*planes)[2].
        for (std::size_t i = 0; i < planes->size(); ++i) {
            Entity* p = Entity::Find("Gameplay/Planes/" + (*planes)[i].name);
            ASSERT_TRUE(p);
            EXPECT_EQ(p->activeInHierarchy(), static_cast<int>(i) + 1 == c.plane) << (*planes)[i].name;
            if (static_cast<int>(i) + 1 == c.plane) chosen = p;
        }
        ASSERT_TRUE(chosen);
        Transform* start = &Entity::Find(fmt::format("Gameplay/StartPoints/Level{}", c.plays))->transform();
        EXPECT_LT((chosen->transform().position() - start->position()).magnitude(), 1.0f) << "at its start point";
        // Stays false if no runway bears the name of the level's start, so a wrong name in the
        // plan fails below instead of skipping the position check.
        bool onRunway = false;
        for (const auto& r : ShippedContent()->layout->runways)
            if (r.name == plan->Find(c.plays)->start) {
                onRunway = Flat(chosen->transform().position(), r.StartPoint()) < 1;
                // Repeat brings the heading into the range from 0 to 360 before the comparison:
                // -90 becomes 270.
                EXPECT_NEAR(chosen->transform().eulerAngles().y, Mathf::Repeat(r.heading, 360), 0.5f);
            }
        EXPECT_TRUE(onRunway) << "lined up on " << plan->Find(c.plays)->start;

        auto* refs = GamePlayReferences::Instance;
        ASSERT_TRUE(refs);
        EXPECT_EQ(refs->selectedLevel, c.plays);
        EXPECT_EQ(refs->selectedPlayer, c.plane);
        EXPECT_EQ(refs->bookReadingScript->Story, plan->Find(c.plays)->story);
        // The camera must follow the chosen plane with the offset of that same plane, so the two
        // are checked as a pair.
        EXPECT_EQ(Camera::main()->GetComponent<SmoothCameraFollow>()->target.get(), &chosen->transform());
        EXPECT_EQ(Camera::main()->GetComponent<SmoothCameraFollow>()->offset,
                  (*planes)[static_cast<std::size_t>(c.plane - 1)].cameraOffset);
        EXPECT_EQ(ControlTower::Instance, Level::instance->entity().GetComponent<ControlTower>())
            << "the tower of the level that plays";
        EXPECT_EQ(Shown("Gameplay/Hud/Clock"), plan->Find(c.plays)->Timed());
        EXPECT_TRUE(Shown("Gameplay/Panels/Story"));
        EXPECT_FALSE(Shown("Gameplay/Panels/Story/OK"));
        for (const char* panel : {"LevelComplete", "LastLevelComplete", "LevelFailed", "Pause", "Fade"})
            EXPECT_FALSE(Shown((std::string("Gameplay/Panels/") + panel).c_str())) << panel;
        EXPECT_EQ(world.store().GetInt(fmt::format("CurrentLevel{}", c.mode)), c.level) << "the store is left as it was";
        // Fifty physics steps give gravity and the airport's trigger time to act on the parked
        // plane. It may settle a little, hence the wider limit of 2, but it must not count as
        // crashed.
        world.FixedSteps(50);
        EXPECT_FALSE(chosen->GetComponent<AirplaneControl>()->isCrashed) << "parked inside the airport's volume";
        EXPECT_LT((chosen->transform().position() - start->position()).magnitude(), 2.0f) << "resting on its wheels";
    }
}

// The content every level needs to be played to its end, walked task by task
// the way a flight would: each checkpoint in turn, then the goal, then the
// cutscene, then the next task, and the outcome panel at the end.
TEST(GameplayScene, EveryLevel_BuildsCleanAndPlaysThroughItsTasks) {
    auto layout = ShippedContent()->layout;
    ASSERT_TRUE(layout);
    for (Mode mode : {Mode::Flight_Sim, Mode::Crash_Sim, Mode::Free_Mode}) {
        auto plan = ShippedContent()->Levels(static_cast<int>(mode));
        ASSERT_TRUE(plan);
        // A set drops duplicates, so a size equal to the number of levels proves that none is
        // shared. For the towers only the first line of each script goes in, so it is the opening
        // lines that have to differ, and each script needs at least one line.
        std::set<std::string> stories, towers, starts;
        for (int n = 1; n <= LevelLoader::LevelCount(static_cast<int>(mode)); ++n) {
            SCOPED_TRACE(fmt::format("{} level {}", ModeName(mode), n));
            const LevelPlan::Level& lp = *plan->Find(n);
            stories.insert(lp.story);
            towers.insert(lp.tower.front().text);
            starts.insert(lp.start);

            TestWorld world;
            Open(world, static_cast<int>(mode), n, 1);
            EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
            Level* level = Level::instance;
            ASSERT_TRUE(level);
            // The loop below indexes the scene's tasks with the plan's positions, so the two lists
            // must have the same length before it starts.
            ASSERT_EQ(level->tasks.size(), lp.tasks.size());
            // Holds the last place reached, from which the next hop is measured. It moves to each
            // checkpoint and, after a landing, to the runway's centre; the other kinds of task
            // leave it where the route ended.
            Vector3 from = GamePlayReferences::Instance->Player->transform().position();

            for (std::size_t k = 0; k < lp.tasks.size(); ++k) {
                SCOPED_TRACE(fmt::format("task {}", k + 1));
                const LevelPlan::Task& tp = lp.tasks[k];
                Entity* task = level->tasks[k];
                ASSERT_TRUE(task->activeInHierarchy());
                EXPECT_EQ(level->taskCount, static_cast<int>(k));
                EXPECT_EQ(Entity::Find("Gameplay/Hud/Task/Label")->GetComponent<Text>()->text, tp.text);
                // Tasks take turns: while task k is active, the earlier ones must be hidden again
                // and the later ones not yet shown.
                for (std::size_t other = 0; other < level->tasks.size(); ++other)
                    if (other != k) {
                        EXPECT_FALSE(level->tasks[other]->activeInHierarchy());
                    }

                Entity* goal = nullptr;
                // A task comes in two shapes. With a route, the checkpoint manager holds the goal
                // and keeps it hidden until the last checkpoint is collected; without one, the
                // goal is a child of the task and is visible from the start.
                if (Entity* route = task->FindChild("Route")) {
                    auto* manager = route->GetComponent<CheckPointsManager>();
                    ASSERT_EQ(manager->checkPoints.size(), tp.route.size());
                    goal = manager->Target;
                    ASSERT_TRUE(goal);
                    EXPECT_FALSE(goal->activeInHierarchy()) << "hidden until the route is flown";
                    for (std::size_t i = 0; i < tp.route.size(); ++i) {
                        // A collected checkpoint leaves the manager's list, so the front is the
                        // next one to fly through. Indexing with i would skip entries as the list
                        // shrinks.
                        Transform* cp = manager->checkPoints.front();
                        EXPECT_EQ(cp->entity().name, fmt::format("CheckPoint{}", i + 1));
                        EXPECT_TRUE(cp->entity().activeInHierarchy());
                        EXPECT_LT(Flat(from, cp->position()), 20000) << "a hop, not a voyage";
                        from = cp->position();
                        manager->CheckpointCollected(cp);
                        // The test hides the checkpoint itself after reporting it. The frame that
                        // follows lets the scene catch up before the next pass expects the new
                        // front checkpoint to be active.
                        cp->entity().SetActive(false);
                        world.Frame();
                    }
                    EXPECT_TRUE(manager->checkPoints.empty());
                } else {
                    goal = task->FindChild("Goal");
                    EXPECT_FALSE(tp.crash()) << "a crash task is revealed by its route";
                }
                ASSERT_TRUE(goal);
                EXPECT_TRUE(goal->activeInHierarchy()) << "the route's end shows the goal";
                // Free flight's one task is meant to be far; everything else is a hop.
                EXPECT_LT(Flat(from, goal->transform().position()), tp.route.empty() ? 35000 : 20000);

                switch (tp.kind) {
                    case LevelPlan::TaskKind::Land: {
                        auto* zone = goal->GetComponent<Task_Complete>();
                        ASSERT_TRUE(zone);
                        EXPECT_EQ(zone->minTime, tp.minTime);
                        // Finds the runway named by the plan, or null. The cast gives both returns
                        // the same type, without which the lambda's return type could not be
                        // deduced.
                        const auto* r = [&] {
                            for (const auto& rw : layout->runways)
                                if (rw.name == tp.place) return &rw;
                            return static_cast<const WorldLayout::Runway*>(nullptr);
                        }();
                        ASSERT_TRUE(r);
                        auto* box = goal->GetComponent<BoxCollider>();
                        ASSERT_TRUE(box && box->isTrigger);
                        // The box is measured along its own z axis, which the heading check below
                        // lines up with the landing direction.
                        EXPECT_GE(box->size.z, r->length) << "the zone covers the runway";
                        EXPECT_LT(Flat(goal->transform().position(), r->center), 1);
                        // DeltaAngle measures the short way round, so 359.8 against 0.1 counts as
                        // 0.3 and not as almost a full turn.
                        EXPECT_NEAR(Mathf::DeltaAngle(goal->transform().eulerAngles().y, tp.landingHeading), 0, 0.5f);
                        Entity* volume = Entity::Find("Gameplay/World/Airports/" + r->name + "/Volume");
                        ASSERT_TRUE(volume);
                        EXPECT_TRUE(volume->GetComponent<AirportLanding>()) << "the plane can touch down there";
                        from = r->center;
                        break;
                    }
                    case LevelPlan::TaskKind::Target:
                        EXPECT_EQ(goal->tag, "Target");
                        // The goal of such a task lives in the world and not under the task, so it
                        // is reached through the route's manager and its full path is checked.
                        EXPECT_EQ(goal->Path(), "Gameplay/World/Targets/" + tp.place);
                        EXPECT_TRUE(goal->FindChild("Beacon"));
                        break;
                    case LevelPlan::TaskKind::Building:
                        EXPECT_TRUE(goal->GetComponent<DestroyBuilding>());
                        EXPECT_TRUE(goal->FindChild("Beacon"));
                        break;
                    case LevelPlan::TaskKind::Ship:
                        EXPECT_EQ(goal->tag, "Target");
                        ASSERT_TRUE(goal->GetComponent<Rigidbody>());
                        // A kinematic body is moved by code and not by forces, so gravity does not
                        // pull the ship down.
                        EXPECT_TRUE(goal->GetComponent<Rigidbody>()->isKinematic);
                        break;
                }

                // Done, as the zone, the target hit or the building's cut-scene would say.
                level->taskComplete();
                // The finished task and its text must be gone after a single frame, before the
                // cutscene or the next task takes over.
                world.Frame();
                EXPECT_FALSE(task->activeInHierarchy());
                EXPECT_FALSE(Shown("Gameplay/Hud/Task")) << "no task text between tasks";
                if (tp.cutscene) {
                    // Cutscenes go by the same zero-based index as the tasks. at() throws when
                    // there is no entry for k, so a missing cutscene cannot pass unnoticed.
                    Entity* cut = level->cutScenes.at(k);
                    ASSERT_TRUE(cut);
                    EXPECT_TRUE(cut->activeInHierarchy());
                    EXPECT_EQ(cut->FindChild("Caption/Box/Label")->GetComponent<Text>()->text, tp.cutscene->caption);
                    // The cutscene runs on game time, and the extra 0.6 s gives it room to end and
                    // hide itself before the check.
                    world.GameSeconds(tp.cutscene->time + 0.6);
                    EXPECT_FALSE(cut->activeInHierarchy());
                }
                // The next task shows 0.5 s later; the outcome freezes time, so count real time.
                world.RealSeconds(1.2);
            }
            // Level 10 ends with the panel for the last level. Free flight has a single level,
            // number 1, so it ends with the ordinary panel.
            const bool last = n >= 10;
            EXPECT_EQ(Shown("Gameplay/Panels/LevelComplete"), !last);
            EXPECT_EQ(Shown("Gameplay/Panels/LastLevelComplete"), last);
            EXPECT_GT(world.store().GetInt("Coins"), 0) << "the reward is paid";
        }
        EXPECT_EQ(static_cast<int>(stories.size()), LevelLoader::LevelCount(static_cast<int>(mode))) << "every level has its own story";
        EXPECT_EQ(static_cast<int>(towers.size()), LevelLoader::LevelCount(static_cast<int>(mode))) << "and its own tower script";
        // Free flight is left out because its one level can give only one start.
        if (mode != Mode::Free_Mode) {
            EXPECT_GE(starts.size(), 3u) << "levels start from more than one island";
        }
    }
}

// A plane resting in a landing zone completes it once the zone has held it
// long enough: Round the Island ends on the runway it starts from.
TEST(GameplayScene, LandingZone_CompletesWithThePlaneAtRestOnItsRunway) {
    TestWorld world;
    Open(world, 1, 2, 1);
    Level* level = Level::instance;
    ASSERT_TRUE(level);
    auto* route = level->tasks[0]->FindChild("Route")->GetComponent<CheckPointsManager>();
    // Ends only because each report takes the front checkpoint off the list. No frame runs in
    // between, so the goal is revealed with the plane still parked at its start.
    while (!route->checkPoints.empty()) {
        Transform* cp = route->checkPoints.front();
        route->CheckpointCollected(cp);
        cp->entity().SetActive(false);
    }
    auto* zone = level->tasks[0]->FindChild("Goal")->GetComponent<Task_Complete>();
    // The two waits bracket the time the zone asks for: not complete after 5 s, complete after
    // about 10.5 s in all. If this level's minimum time changes, the waits have to change with it.
    world.GameSeconds(5);
    EXPECT_GT(zone->stayTime, 4) << "the plane's colliders are in the zone";
    EXPECT_FALSE(zone->isOnce);
    world.RealSeconds(5.5);  // real time: the outcome freezes the game clock
    EXPECT_TRUE(zone->isOnce);
    world.Frames(3);
    EXPECT_TRUE(Shown("Gameplay/Panels/LevelComplete"));
    auto* plane = GamePlayReferences::Instance->Player->GetComponent<AirplaneControl>();
    EXPECT_FALSE(plane->isCrashed) << "the airport left the parked plane alone";
}

// The clock starts once the story panel has closed, counts down in the HUD
// and, when it runs out, shows the failure panel.
TEST(GameplayScene, TimedLevel_ClockStartsAfterTheStoryAndRunsOutIntoFailure) {
    TestWorld world;
    Open(world, 1, 4, 1);  // Against the Clock, 180 s
    Text* clock = Entity::Find("Gameplay/Hud/Clock/Label")->GetComponent<Text>();
    EXPECT_EQ(clock->text, "03:00");
    // The story closes between 9.5 and 10.5 s after opening, and these two checks pin the clock's
    // start to that second.
    world.GameSeconds(9.5);
    EXPECT_FALSE(Timer::timerIsRunning) << "not while the story is read";
    world.GameSeconds(1);
    EXPECT_TRUE(Timer::timerIsRunning);
    // The clock has now run for 60 to 61 s, which leaves between 119 and 120 of the 180. The text
    // drops the fraction, so it reads 01:59 and not 02:00.
    world.GameSeconds(60);
    EXPECT_EQ(clock->text, "01:59");
    EXPECT_FALSE(Shown("Gameplay/Panels/LevelFailed"));
    // With the 60 s before, this makes at least 181 s on a clock of 180, so it has run out
    // whatever the exact moment it started.
    world.GameSeconds(121);
    EXPECT_TRUE(Shown("Gameplay/Panels/LevelFailed"));
    EXPECT_FALSE(Timer::timerIsRunning);
}

// Each leg of Two Legs has its own clock: the second starts full.
TEST(GameplayScene, TaskClocks_StartFullForEachLeg) {
    TestWorld world;
    Open(world, 1, 6, 1);
    Text* clock = Entity::Find("Gameplay/Hud/Clock/Label")->GetComponent<Text>();
    EXPECT_EQ(clock->text, "02:20");
    // About 10 of these 30 s pass while the story is up, so the clock has lost some 20 s of its
    // 140 and stands near 120, below the 125 tested.
    world.GameSeconds(30);
    EXPECT_TRUE(Timer::timerIsRunning);
    EXPECT_LT(Timer::timeRemaining, 125);
    Level::instance->taskComplete();
    world.GameSeconds(7);  // the cutscene, then the next task
    EXPECT_TRUE(Level::instance->tasks[1]->activeInHierarchy());
    EXPECT_TRUE(Timer::timerIsRunning);
    // The first leg's clock was already below 125, so a value above 168 can only come from a new
    // clock. It has just begun to run, which is why the text reads 02:49.
    EXPECT_GT(Timer::timeRemaining, 168);
    EXPECT_EQ(clock->text, "02:49");
}

TEST(GameplayScene, SkyAndLight_FollowTheLevel) {
    struct Case {
        int mode, level;
        float sunIntensity, fogEnd;
    };
    // The cases cover a day, a night, a fog and another day setting. The sun's intensity and the
    // fog distance serve both as expected values and, further down, as the marks by which night
    // and fog are recognised.
    for (Case c : {Case{1, 1, 1.1f, 26000}, Case{1, 9, 0.5f, 18000}, Case{1, 7, 0.7f, 3200}, Case{2, 9, 0.9f, 22000}}) {
        SCOPED_TRACE(fmt::format("mode {} level {}", c.mode, c.level));
        TestWorld world;
        Open(world, c.mode, c.level, 1);
        Light* sun = Entity::Find("Gameplay/Sun")->GetComponent<Light>();
        EXPECT_EQ(RenderSettings::sun.get(), sun);
        EXPECT_FLOAT_EQ(sun->intensity, c.sunIntensity);
        EXPECT_TRUE(RenderSettings::fog);
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, c.fogEnd);
        ASSERT_TRUE(RenderSettings::skybox);
        // The sky control on the sun has switched to the level's time of day.
        auto* control = sun->entity().GetComponent<SkyboxControl>();
        ASSERT_TRUE(control);
        // Only the night case has an intensity of 0.5, and the value comes straight from the
        // table, so comparing floats exactly works here. A new case with that intensity would be
        // expected to use the night sky.
        EXPECT_EQ(RenderSettings::skybox, c.sunIntensity == 0.5f ? control->nightSkyboxMaterial : control->daySkyboxMaterial);
        // In fog the added 1 lets a sun size of zero pass, as 0 + 1 > 0. With a fog distance of
        // 5000 or more nothing is added, and the size itself must be above zero.
        EXPECT_GT(RenderSettings::skybox->GetFloat("_SunSize") + (c.fogEnd < 5000 ? 1 : 0), 0) << "a sun, except in fog";
        // The HUD's minimap, where the radar was.
        ASSERT_TRUE(Entity::Find("Gameplay/Hud/Radar/Mask/Map"));
        EXPECT_TRUE(Entity::Find("Gameplay/Hud/Radar/Mask/Map")->GetComponent<MiniMapGTA>());
    }
}

// Each dialog slides in whenever it is shown, the pause from the top and the
// rest from the bottom, and comes to rest where it was built, time stopped or not.
TEST(GameplayScene, Dialogs_SlideInWhenShown) {
    TestWorld world;
    // The start offsets in the table are one screen height, 720, so the size is fixed before the
    // scene is built.
    Screen::SetSize(1280, 720);
    Open(world, 1, 1, 1);
    struct Case {
        const char* path;
        // Offset from the resting place at the moment the panel is shown: 720 starts it one screen
        // above, -720 one screen below.
        float startY;
    } cases[] = {{"Gameplay/Panels/Pause", 720}, {"Gameplay/Panels/LevelFailed", -720}, {"Gameplay/Panels/RateUs", -720}};
    for (const Case& k : cases) {
        Entity* panel = Entity::Find(k.path);
        ASSERT_TRUE(panel) << k.path;
        auto* rect = panel->GetComponent<RectTransform>();
        // Read while the panel is still hidden, because showing it moves it to its starting offset
        // at once, before any frame has run.
        const Vector2 rest = rect->anchoredPosition;
        // With the time scale at zero the slide can finish only if it runs on unscaled time, as it
        // must for a pause dialog.
        Time::timeScale = 0;
        panel->SetActive(true);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, rest.y + k.startY) << k.path;
        world.Frames(120);
        EXPECT_NEAR(rect->anchoredPosition.y, rest.y, 0.5f) << k.path;
        panel->SetActive(false);
        // The time scale is shared by the whole game, so it is put back for the next dialog and
        // for the tests that follow.
        Time::timeScale = 1;
    }
}

TEST(GameplayScene, Fade_DarkensThenClearsAndHidesItself) {
    TestWorld world;
    Open(world, 1, 1, 1);
    Entity* fade = Entity::Find("Gameplay/Panels/Fade");
    fade->SetActive(true);
    world.RealSeconds(0.5);
    // Half a second in, the fade is close to full darkness. One second later it must have cleared
    // and switched itself off.
    EXPECT_GT(fade->GetComponent<Image>()->color.a, 0.9f);
    world.RealSeconds(1);
    // activeSelf looks at the fade's own flag, so a hidden parent could not make this pass.
    EXPECT_FALSE(fade->activeSelf());
}

}  // namespace
}  // namespace sky
