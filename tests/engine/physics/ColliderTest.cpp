#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "tests/engine/physics/PhysicsTestKit.hpp"

using namespace sky;
using namespace sky::test;

namespace {

// A 21 × 17 grid of rolling ground, 2 units a cell, its corner at (-20, 3, -10).
HeightFieldCollider* Hills(TestWorld& w, Vector3 position = {}, Vector3 scale = {1, 1, 1}) {
    Entity* e = w.Create("Ground");
    e->tag = "Floor";
    e->transform().SetPosition(position);
    e->transform().SetLocalScale(scale);
    auto* h = e->AddComponent<HeightFieldCollider>();
    const int columns = 21, rows = 17;
    std::vector<float> heights;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            heights.push_back(1.5f * std::sin(c * 0.7f) + 0.8f * std::cos(r * 0.9f) + 0.05f * c +
                              0.6f * std::sin(c * 1.3f) * std::cos(r * 1.1f));  // not separable: cells are not flat
    h->SetHeights(columns, rows, heights);
    h->origin = {-20, 3, -10};
    h->cellSize = 2;
    return h;
}

}  // namespace

// The height field lies where its samples say, on the triangles SampleHeight
// uses: rays straight down land on SampleHeight everywhere, mid-cell included.
TEST(HeightFieldCollider, RaysLandOnTheSampledSurface) {
    struct Case {
        Vector3 position;
        Vector3 scale;
    };
    const Case cases[] = {{{0, 0, 0}, {1, 1, 1}}, {{100, -7, 40}, {1.5f, 2, 0.5f}}};
    for (const Case& c : cases) {
        TestWorld w;
        HeightFieldCollider* h = Hills(w, c.position, c.scale);
        for (float x = -19.3f; x < 20; x += 1.37f)
            for (float z = -9.6f; z < 22; z += 1.91f) {
                Vector3 top = h->transform().TransformPoint({x, 50, z});
                RaycastHit hit;
                ASSERT_TRUE(Physics::Raycast(top, Vector3::down(), 200, hit)) << x << "," << z;
                float expected = h->transform().TransformPoint({x, h->SampleHeight(x, z), z}).y;
                ASSERT_NEAR(hit.point.y, expected, 2e-3f) << x << "," << z;
                EXPECT_EQ(hit.collider, h);
                EXPECT_GT(hit.normal.y, 0.3f);
            }
    }
}

// A box dropped on the hills settles on the surface, with one collision enter
// on each side and no exit while it rests.
TEST(HeightFieldCollider, BoxComesToRestOnTheSurface) {
    TestWorld w;
    HeightFieldCollider* ground = Hills(w);
    auto* groundLog = ground->entity().AddComponent<ContactLog>();
    // Over the lowest sample inside the grid, a little above the ground.
    int low = 0;
    const auto& hs = ground->heights();
    for (int i = 0; i < static_cast<int>(hs.size()); ++i) {
        int c = i % ground->columns(), r = i / ground->columns();
        bool inside = c > 1 && r > 1 && c < ground->columns() - 2 && r < ground->rows() - 2;
        if (inside && hs[static_cast<size_t>(i)] < hs[static_cast<size_t>(low)]) low = i;
    }
    float x = -20 + 2.0f * static_cast<float>(low % ground->columns());
    float z = -10 + 2.0f * static_cast<float>(low / ground->columns());
    Entity* box = w.Create("Box");
    box->transform().SetPosition({x, ground->SampleHeight(x, z) + 2, z});
    AddBox(box, {1, 1, 1});
    Rigidbody* rb = AddBody(box, 10);
    rb->drag = 0.1f;
    auto* log = box->AddComponent<ContactLog>();
    w.FixedSteps(300);

    Vector3 p = box->transform().position();
    float ground0 = ground->SampleHeight(p.x, p.z);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_GT(p.y, ground0);
    EXPECT_LT(p.y, ground0 + 1.0f);  // half a diagonal at most above the ground under its centre
    EXPECT_EQ(log->collisionEnters, 1);
    EXPECT_EQ(log->collisionExits, 0);
    EXPECT_EQ(groundLog->collisionEnters, 1);
    EXPECT_EQ(log->lastEnter.collider, ground);
    EXPECT_TRUE(log->lastEnter.CompareTag("Floor"));
    EXPECT_EQ(log->lastEnter.rigidbody, nullptr);
    ASSERT_FALSE(log->lastEnter.contacts.empty());
    EXPECT_GT(log->lastEnter.contacts[0].normal.y, 0.3f);  // pushes the box up
    EXPECT_LT(log->lastEnter.relativeVelocity.y, -4);      // it was falling: 1.5 m, over 5 m/s
}

TEST(HeightFieldCollider, BadGridsAreReportedAndLeaveNoGround) {
    TestWorld w;
    Entity* e = w.Create("Ground");
    auto* h = e->AddComponent<HeightFieldCollider>();
    h->SetHeights(3, 3, {0, 0, 0, 0});
    EXPECT_TRUE(w.log().Contains("3 x 3 samples need 9 heights, got 4"));
    h->SetHeights(1, 5, {0, 0, 0, 0, 0});
    EXPECT_TRUE(w.log().Contains("at least 2 x 2"));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 100));
    h->SetHeights(2, 2, {1, 1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0.5f, 10, 0.5f}, Vector3::down(), 100));
}

TEST(MeshCollider, SphereRestsOnATriangleFloorAndBadMeshesAreRejected) {
    TestWorld w;
    Entity* e = w.Create("Deck");
    e->transform().SetPosition({0, 2, 0});
    e->transform().SetLocalScale({2, 1, 2});
    auto* mesh = e->AddComponent<MeshCollider>();
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    Entity* ball = w.Create("Ball");
    ball->transform().SetPosition({8, 6, 8});  // over the deck only because of its scale
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    AddBody(ball, 1);
    w.FixedSteps(150);
    EXPECT_NEAR(ball->transform().position().y, 2.5f, 0.05f);

    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(w.log().Contains("indices[2] = 2 is outside the 2 vertices"));
    w.FixedSteps(50);
    EXPECT_LT(ball->transform().position().y, 0);  // the deck is gone
}

// Collider sizes follow the entity's scale; compound children sit where their
// entities are, and a hit names the child that was hit.
TEST(Collider, ShapesFollowScaleAndChildPlacement) {
    TestWorld w;
    Entity* root = w.Create("Plane");
    root->transform().SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(0, 90, 0));
    root->transform().SetLocalScale({2, 2, 2});
    BoxCollider* hull = AddBox(root, {1, 1, 4});
    Entity* wingEntity = w.Create("Wing", root);
    wingEntity->transform().SetLocalPosition({3, 0, 0});
    auto* wing = wingEntity->AddComponent<CapsuleCollider>();
    wing->direction = CapsuleCollider::X;
    wing->radius = 0.25f;
    wing->height = 4;
    AddBody(root, 1, false);

    struct Probe {
        Vector3 origin;
        Vector3 direction;
        Collider* expected;
        float distance;
    };
    // Local +z (the hull's long axis) points along world +x after the 90° turn;
    // the wing's local +x points along world -z.
    const Probe probes[] = {
        {{20, 10, 0}, {-1, 0, 0}, hull, 20 - 4},        // hull nose: 2 × 4 / 2
        {{0, 20, 0}, {0, -1, 0}, hull, 10 - 1},         // hull top: 2 × 1 / 2
        {{0, 10, -20}, {0, 0, 1}, wing, 20 - 6 - 4},    // wing tip: (3 + 2) × 2 along -z
        {{0, 20, -6}, {0, -1, 0}, wing, 10 - 0.5f},     // wing's thickness: 0.25 × 2
    };
    for (const Probe& p : probes) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(p.origin, p.direction, 100, hit));
        EXPECT_EQ(hit.collider, p.expected);
        EXPECT_NEAR(hit.distance, p.distance, 2e-3f);
        EXPECT_EQ(hit.rigidbody(), root->GetComponent<Rigidbody>());
    }
    EXPECT_EQ(wing->attachedRigidbody(), root->GetComponent<Rigidbody>());
}

// Shape fields edited after the collider joined count from the next step.
TEST(Collider, EditedShapesAndTriggerFlagsTakeEffect) {
    TestWorld w;
    Entity* e = w.Create("Wall");
    BoxCollider* box = AddBox(e, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    box->size = {4, 1, 1};
    box->center = {1, 0, 0};
    w.FixedSteps(1);
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    box->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100));
    e->transform().SetPosition({0, 0, 5});
    box->isTrigger = false;
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100));
    EXPECT_TRUE(Physics::Raycast({-10, 0, 5}, {1, 0, 0}, 100));
}
