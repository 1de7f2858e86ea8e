#include "game/level/ShowPath.hpp"

#include <gtest/gtest.h>

#include "engine/gfx/LineRenderer.hpp"
#include "game/level/NavMesh.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using GuidePathTest = LevelTest;

// Land from x = -100 to 0 with its top at y = 10, sea (tagged "Water") from
// 0 to 100 with its top at y = 12, and a ring floating over the land.
void Archipelago(TestWorld& w) {
    Entity* land = w.Create("Land");
    land->tag = "Floor";
    land->transform().SetPosition({-50, 5, 0});
    AddBox(land, {100, 10, 100}, false);
    Entity* sea = w.Create("Sea");
    sea->tag = "Water";
    sea->transform().SetPosition({50, 6, 0});
    AddBox(sea, {100, 12, 100}, true);
    Entity* ring = w.Create("Ring");
    ring->transform().SetPosition({-50, 40, 0});
    AddBox(ring, {30, 30, 30}, true);
}

TEST_F(GuidePathTest, NavMesh_CornersLieOnTheGroundAndSkipTheSea) {
    TestWorld w;
    Archipelago(w);
    w.Frame();
    NavMeshPath path;
    const Vector3 from{-95, 30, 0}, to{95, 30, 0};
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_EQ(path.corners.front(), from);
    EXPECT_EQ(path.corners.back(), to);
    int onLand = 0;
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        const Vector3 c = path.corners[i];
        EXPECT_LT(c.x, 0) << "a corner over the sea at " << c.x;
        EXPECT_NEAR(c.y, 10 + NavMesh::heightAboveGround, 1e-3f);  // through the ring, onto the land
        ++onLand;
    }
    EXPECT_EQ(onLand, 4);  // 8 corners evenly between, half of them over land

    ASSERT_TRUE(NavMesh::CalculatePath(from, {-5, 30, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners.size(), 10u);

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(NavMesh::CalculatePath({kNaN, 0, 0}, to, NavMesh::AllAreas, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

// First drawn 3 s after start, then every 3 s, always toward where the first
// task stood at start; the line keeps its editor-set point count.
TEST_F(GuidePathTest, ShowPath_RedrawsEveryThreeSecondsTowardTheFirstTask) {
    TestWorld w;
    LineRenderer* line = nullptr;
    LevelScene scene(w, Tasks(2), [&](LevelScene& s) {
        Archipelago(w);
        s.tasks[0]->transform().SetPosition({-5, 11, 0});
        s.tasks[1]->transform().SetPosition({-5, 11, 80});
        s.refs->Player->transform().SetPosition({-95, 30, 0});
        Entity* guide = w.Create("Guide");
        line = guide->AddComponent<LineRenderer>();
        line->SetPositionCount(6);
        guide->AddComponent<ShowPath>();
    });
    w.GameSeconds(2.9, 0.01);
    EXPECT_EQ(line->GetPosition(0), Vector3{});
    w.GameSeconds(0.2, 0.01);
    EXPECT_EQ(line->positionCount(), 6);
    EXPECT_EQ(line->GetPosition(0), (Vector3{-95, 30, 0}));
    EXPECT_NEAR(line->GetPosition(1).y, 10.5f, 1e-3f);

    // The player flies on and the level moves to its second task; the line
    // still leads to the first one.
    scene.refs->Player->transform().SetPosition({-60, 30, 0});
    scene.level->taskComplete();
    w.GameSeconds(2.8, 0.01);
    EXPECT_EQ(line->GetPosition(0), (Vector3{-95, 30, 0}));
    w.GameSeconds(0.2, 0.01);
    EXPECT_EQ(line->GetPosition(0), (Vector3{-60, 30, 0}));
    ASSERT_TRUE(Shown(scene.tasks[1]));
    line->SetPositionCount(10);
    w.GameSeconds(3, 0.01);
    EXPECT_EQ(line->GetPosition(9), (Vector3{-5, 11, 0}));
}

}  // namespace
}  // namespace sky::test
