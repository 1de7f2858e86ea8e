/*
 * Checks the camera from selection to the lists of what is drawn. The first tests cover which
 * camera is main and how points travel between world, viewport and screen space, including the
 * agreement of those conversions with the matrices. The later ones place mesh renderers around a
 * camera and ask RenderRegistry which are visible and how they are grouped for drawing. Expected
 * pixels rely on the default 1920 by 1080 screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/device/Device.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/RenderRegistry.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

// Takes its own tolerance and a label, so a failure inside a loop tells which case and point it
// came from.
void ExpectNear(Vector3 a, Vector3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Each test gets a fresh fixture, and with it a fresh world, so cameras made by one test do not
// take part in another's choice of main camera.
class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(const std::string& name, Vector3 at, Vector3 euler = {}) {
        Entity* e = world.Create(name);
        e->transform().SetPosition(at);
        e->transform().SetEulerAngles(euler);
        return e->AddComponent<Camera>();
    }
    TestWorld world;
};

}  // namespace

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("first", {});
    Camera* tagged = MakeCamera("tagged", {});
    Camera* third = MakeCamera("third", {});
    EXPECT_EQ(Camera::main(), first);
    tagged->entity().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    // An inactive entity's camera is passed over even though it has the tag, so the choice falls
    // back to the first enabled one.
    tagged->entity().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), third);
    tagged->entity().SetActive(true);
    EXPECT_EQ(Camera::main(), tagged);
    Destroy(&tagged->entity());
    // The check follows a completed frame, by which time the destroyed camera must no longer be
    // listed.
    world.Frame();
    EXPECT_EQ(Camera::main(), third);

    third->depth = 5;
    first->SetEnabled(true);
    first->depth = -1;
    // Lower depth comes first, -1 before 5, and the destroyed camera is absent.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, third}));
}

TEST_F(CameraTest, WorldToScreenFollowsTheLeftHandedFrame) {
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    ASSERT_EQ(Screen::width(), 1920);
    // The returned z is the distance in front of the camera, here 10 units, not a depth-buffer
    // value.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {960, 540, 10}, 1e-3f, "centre");
    Vector3 right = cam->WorldToScreenPoint({1, 0, 0});
    Vector3 up = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 960);
    EXPECT_NEAR(right.y, 540, 1e-3f);
    EXPECT_GT(up.y, 540);
    // At 60° vertical field of view the top edge at depth d is d·tan 30° up.
    float edge = 10 * std::tan(30 * 3.14159265f / 180);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, edge, 0}).y, 1080, 1e-2f);
    // The horizontal half-extent is the vertical one times the aspect: about 5.77 · 1.78 = 10.26
    // units at depth 10, which lands on the right edge of the screen.
    EXPECT_NEAR(cam->WorldToScreenPoint({edge * 1920.0f / 1080.0f, 0, 0}).x, 1920, 1e-2f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0);  // behind
}

TEST_F(CameraTest, ScreenAndWorldRoundTripForTurnedCamerasAndViewports) {
    // The rect is the part of the screen the camera covers, in fractions of its size: {0.5, 0,
    // 0.5, 1} is the right half.
    struct Case {
        Vector3 position, euler;
        Camera::Rect rect;
        float fov;
    };
    // The cases mix yaw, pitch and roll with partial viewports, and the last camera looks straight
    // down, where yaw and roll turn about the same axis.
    std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}, {}, 60},
        {{5, 30, -40}, {20, 35, 0}, {}, 45},
        {{-3, 12, 7}, {-10, 200, 15}, {0.5f, 0, 0.5f, 1}, 75},
        {{0, 100, 0}, {90, 0, 0}, {0.1f, 0.2f, 0.3f, 0.4f}, 30},
    };
    // Offsets are in the camera's own space with positive z, so each point lies in front of
    // whichever camera is tested.
    std::vector<Vector3> offsets = {{0, 0, 20}, {3, -2, 15}, {-8, 5, 60}, {0.5f, 0.5f, 2}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        Camera* cam = MakeCamera("cam" + std::to_string(i), k.position, k.euler);
        cam->rect = k.rect;
        cam->fieldOfView = k.fov;
        for (Vector3 off : offsets) {
            Vector3 world = cam->transform().TransformPoint(off);
            std::string what = "case " + std::to_string(i) + " offset z " + std::to_string(off.z);
            Vector3 screen = cam->WorldToScreenPoint(world);
            // The cameras are unscaled, so the depth on screen equals the local z the point was
            // built from.
            EXPECT_NEAR(screen.z, off.z, 1e-3f) << what;
            ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f, what);

            // The ray through that pixel starts on the near plane and passes the point.
            Ray ray = cam->ScreenPointToRay(screen);
            Vector3 toPoint = world - ray.origin;
            // The direction has unit length, so this is the distance along the ray to the point
            // nearest the target. What remains after subtracting that stretch is how far the ray
            // misses by.
            float along = Vector3::Dot(toPoint, ray.direction);
            EXPECT_GT(along, 0) << what;
            EXPECT_LT((toPoint - ray.direction * along).magnitude(), 2e-3f) << what;
            EXPECT_NEAR(cam->transform().InverseTransformPoint(ray.origin).z, cam->nearClipPlane, 1e-4f) << what;

            // The matrices the renderer uploads put the point where the viewport says.
            Vector3 ndc = cam->projectionMatrix().MultiplyPoint(cam->worldToCameraMatrix().MultiplyPoint3x4(world));
            Vector3 vp = cam->WorldToViewportPoint(world);
            // Viewport coordinates run from 0 to 1 and clip coordinates from -1 to 1, so a
            // viewport x of 0.75 must match 0.5.
            EXPECT_NEAR(ndc.x, vp.x * 2 - 1, 1e-4f) << what;
            EXPECT_NEAR(ndc.y, vp.y * 2 - 1, 1e-4f) << what;
        }
    }
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheDepthRange) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 2000;
    Matrix4x4 p = cam->projectionMatrix();
    // Camera space has +z ahead, and the near and far planes map to -1 and 1, the OpenGL depth
    // range.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 2000}).z, 1, 1e-4f);
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-6f);
    cam->rect = {0, 0, 0.5f, 1};
    // The aspect follows the camera's part of the screen: half of 1920 is 960 pixels across at the
    // full height of 1080.
    EXPECT_NEAR(cam->aspect(), 960.0f / 1080.0f, 1e-6f);
    EXPECT_EQ(cam->pixelWidth(), 960);
}

TEST_F(CameraTest, CollectVisibleCullsByFrustumAndLayer) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    cam->farClipPlane = 500;
    auto box = std::make_shared<Mesh>(MeshBuilder::Box({2, 2, 2}));
    auto place = [&](const std::string& name, Vector3 at, Vector3 scale = Vector3::one()) {
        Entity* e = world.Create(name);
        e->transform().SetPosition(at);
        e->transform().SetLocalScale(scale);
        auto* r = e->AddComponent<MeshRenderer>();
        r->mesh = box;
        return r;
    };
    MeshRenderer* ahead = place("ahead", {0, 0, 50});
    place("behind", {0, 0, -50});
    // At depth 50 the view reaches about 51 units to either side (50 · tan 30° · 16/9), so a box
    // at -200 is well outside.
    place("far left", {-200, 0, 50});
    place("past far plane", {0, 0, 600});
    // Its centre is off to the side, but its width reaches into view.
    MeshRenderer* wide = place("wide", {-80, 0, 50}, {60, 1, 1});
    MeshRenderer* hidden = place("hidden layer", {0, 5, 50});
    hidden->entity().layer = 3;
    // Clears bit 3 and leaves the other layers on, which hides the renderer that was put on layer
    // 3.
    cam->cullingMask = ~(1 << 3);

    std::vector<MeshRenderer*> seen;
    RenderRegistry::Get().CollectVisible(*cam, seen);
    EXPECT_EQ(seen, (std::vector<MeshRenderer*>{ahead, wide}));
    cam->cullingMask = -1;
    RenderRegistry::Get().CollectVisible(*cam, seen);
    // The list is refilled, not appended to: the two earlier hits plus three new ones would have
    // made five.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CameraTest, BatchesGroupSharedMeshAndMaterialAndSortTransparentFarFirst) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    auto tree = std::make_shared<Mesh>(MeshBuilder::Cone(1, 3));
    auto rock = std::make_shared<Mesh>(MeshBuilder::Sphere(1));
    auto leaves = std::make_shared<Material>("Leaves", Color::green());
    auto stone = std::make_shared<Material>("Stone", Color::gray());
    auto mist = std::make_shared<Material>("Mist", Color(1, 1, 1, 0.4f));
    // Marks the material for the transparent group, which comes after the opaque batches and is
    // ordered by distance.
    mist->transparent = true;
    auto place = [&](Vector3 at, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
        Entity* e = world.Create("prop");
        e->transform().SetPosition(at);
        auto* r = e->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->sharedMaterial = std::move(mat);
        return r;
    };
    std::vector<MeshRenderer*> trees;
    for (int i = 0; i < 4; ++i) trees.push_back(place({i * 3.0f, 0, 30}, tree, leaves));
    // Shares the trees' mesh and material, but the property block set below gives it its own
    // colour and so its own batch.
    MeshRenderer* autumn = place({-3, 0, 30}, tree, leaves);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::red());
    autumn->SetPropertyBlock(block);
    MeshRenderer* rockA = place({0, -2, 20}, rock, stone);
    place({0, 0, -40}, rock, stone);  // behind the camera: in no batch
    MeshRenderer* rockB = place({2, -2, 20}, rock, stone);
    MeshRenderer* nearCloud = place({0, 5, 40}, rock, mist);
    MeshRenderer* farCloud = place({0, 5, 90}, rock, mist);

    std::vector<RenderRegistry::Batch> batches;
    RenderRegistry::Get().CollectBatches(*cam, batches);
    // The five are the plain trees, the autumn tree, the two visible rocks, and one for each
    // cloud.
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].renderers, trees);
    EXPECT_EQ(batches[0].mesh, tree.get());
    EXPECT_EQ(batches[0].material, leaves.get());
    EXPECT_EQ(batches[1].renderers, std::vector<MeshRenderer*>{autumn});
    EXPECT_EQ(batches[2].renderers, (std::vector<MeshRenderer*>{rockA, rockB}));
    // Both clouds share mesh and material, yet they stay apart so that the one at depth 90 is
    // drawn before the one at 40. Blending needs the farther surface already in place. The near
    // cloud was created first, so creation order cannot explain the result.
    EXPECT_EQ(batches[3].renderers, std::vector<MeshRenderer*>{farCloud});
    EXPECT_EQ(batches[4].renderers, std::vector<MeshRenderer*>{nearCloud});
}
