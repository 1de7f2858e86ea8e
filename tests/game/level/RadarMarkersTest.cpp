// Where the level points the minimap: its centre at the chosen plane, its
// objective marker at the next checkpoint, then at the route's target, and
// no marker once a landing task is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/CheckPoint.hpp"
#include "game/level/CheckPointsManager.hpp"
#include "game/level/Task_Complete.hpp"
#include "game/level/taskComplete.hpp"
#include "services/RadarMap.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

// The minimap's state is class-wide: every test starts with none.
class RadarMarkersTest : public LevelTest {
protected:
    RadarMarkersTest() { Clear(); }
    ~RadarMarkersTest() override { Clear(); }
    static void Clear() {
        RadarMap::SetTarget(nullptr);
        RadarMap::SetObjective(nullptr);
    }
};

TEST_F(RadarMarkersTest, GamePlayReferences_CentresTheMinimapOnTheChosenPlane) {
    TestWorld w;
    w.store().SetInt("Player", 2);
    LevelScene scene(w, Tasks(1));
    EXPECT_EQ(RadarMap::target(), &scene.refs->players[1]->transform());
}

TEST_F(RadarMarkersTest, CheckPointsManager_PointsTheMarkerAtEachNextCheckpointThenAtTheTarget) {
    TestWorld w;
    CheckPointsManager* manager = nullptr;
    std::vector<Entity*> points;
    Entity* target = nullptr;
    LevelScene scene(w, Tasks(0), [&](LevelScene&) {
        Entity* route = w.Create("Route");
        manager = route->AddComponent<CheckPointsManager>();
        for (int i = 0; i < 3; ++i) {
            Entity* cp = w.Create("CheckPoint" + std::to_string(i + 1), route);
            cp->transform().SetPosition({0, 50, 100.0f * (i + 1)});
            AddBox(cp, {10, 10, 2}, true);
            cp->AddComponent<CheckPoint>();
            manager->checkPoints.push_back(&cp->transform());
            points.push_back(cp);
        }
        target = w.Create("Target");
        manager->Target = target;
    });
    EXPECT_EQ(RadarMap::objective(), &points[0]->transform());

    TestPlane plane(w, {0, 50, 0}, {0, 0, 0}, false);
    for (int k = 0; k < 3; ++k) {
        plane.Teleport({0, 50, 100.0f * (k + 1)}, {0, 0, 0});
        Steps(w, 0.1);
        ASSERT_EQ(manager->count, k + 1);
        Transform* next = k < 2 ? &points[k + 1]->transform() : &target->transform();
        EXPECT_EQ(RadarMap::objective(), next) << "after checkpoint " << k + 1;
    }
}

// Both landing zones take the marker away as they complete their task, and
// not a step before.
TEST_F(RadarMarkersTest, TaskZones_RemoveTheMarkerWhenTheTaskIsDone) {
    for (bool latched : {true, false}) {
        SCOPED_TRACE(latched ? "Task_Complete" : "taskComplete");
        TestWorld w;
        Entity* marked = nullptr;
        LevelScene scene(w, Tasks(2), [&](LevelScene& s) {
            Entity* zone = w.Create("Zone", s.tasks[0]);
            AddBox(zone, {20, 10, 10}, true);
            if (latched) zone->AddComponent<Task_Complete>();
            else zone->AddComponent<taskComplete>()->isCalled = true;
            marked = w.Create("Marked");
        });
        RadarMap::SetObjective(&marked->transform());
        TestPlane plane(w, {0, 0, 0}, {0, 0, 0});
        Steps(w, 9.9);
        EXPECT_EQ(RadarMap::objective(), &marked->transform());
        Steps(w, 0.5);
        EXPECT_TRUE(scene.manager->levelCompleted);
        EXPECT_EQ(RadarMap::objective(), nullptr);
    }
}

}  // namespace
}  // namespace sky::test
