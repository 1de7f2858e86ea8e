// What the window relies on to rest: a frame whose picture would be the one
// already drawn is skipped, and anything the picture shows changing brings
// a draw back. And the frame profile: its passes add up to the frame.
#include "engine/core/Time.hpp"
#include "engine/gfx/FrameProfile.hpp"
#include "engine/gfx/LineRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/ui/Ui.hpp"
#include "tests/render/RenderFixture.hpp"

using namespace sky;
using namespace sky::rendertest;

namespace {

class FrameRest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp() returns only from that function. Without this check the code
        // below would go on with a null renderer.
        if (IsSkipped()) return;
        // Skipping is off unless asked for, as OffUnlessAskedFor shows, so the fixture turns it on
        // for its tests.
        renderer->SetSkipUnchanged(true);
        camera = MakeCamera({0, 10, -10}, {0, 0, 0}, Color(0.2f, 0.3f, 0.4f));
        material = std::make_shared<Material>("Ground", Color(0.3f, 0.7f, 0.2f));
        ground = MakeRenderer("Ground", MeshBuilder::Grid({20, 20}, 4, 4), material);
        auto* canvas = Entity::Create("Canvas")->AddComponent<Canvas>();
        canvas->referenceResolution = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        Entity* e = Entity::Create("Label", &canvas->entity());
        auto* rt = e->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {200, 40};
        label = e->AddComponent<Text>();
        label->text = "Coins 10";
        label->fontSize = 24;
    }
    // Frames until what the change started has settled (a moved entity
    // draws once; a running thing draws on).
    bool Drew(double dt = 1.0 / 60.0) {
        // Each call runs a whole engine frame and so uses up a pending change: the call after a
        // single change returns true, and the next returns false if nothing is still running.
        world->Frame(dt);
        return renderer->drewLastFrame();
    }
    Camera* camera = nullptr;
    std::shared_ptr<Material> material;
    MeshRenderer* ground = nullptr;
    Text* label = nullptr;
};

TEST_F(FrameRest, AnUnchangedPictureIsNotDrawnAgainAndAnyChangeDrawsIt) {
    ASSERT_TRUE(Drew()) << "the first frame always draws";
    // Read() copies the pixels without running a frame, where Render() would run one and upset the
    // count of drawn and skipped frames.
    Pixels shown = Read();
    EXPECT_FALSE(Drew());
    EXPECT_FALSE(Drew(0.5)) << "time passing alone changes nothing here";
    Pixels kept = Read();
    EXPECT_EQ(kept.rgba, shown.rgba) << "the last picture stays as it was drawn";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on one scene and are not undone. Each must therefore differ from what
    // the earlier ones left, and "renderer shown" depends on "renderer hidden" just before it.
    const std::vector<Case> cases = {
        {"camera moved", [&] { camera->transform().SetPosition({1, 10, -10}); }},
        {"camera turned", [&] { camera->transform().SetRotation(Quaternion::Euler(30, 5, 0)); }},
        {"camera background", [&] { camera->backgroundColor = Color(0.5f, 0.1f, 0.1f); }},
        {"renderer moved", [&] { ground->transform().SetPosition({0, 0.5f, 0}); }},
        {"material colour", [&] { material->SetColor(Color(0.8f, 0.2f, 0.2f)); }},
        {"material float", [&] { material->SetFloat("_Specular", 0.5f); }},
        {"property block", [&] {
             MaterialPropertyBlock block;
             block.SetColor("_Color", Color::white());
             ground->SetPropertyBlock(block);
         }},
        {"renderer hidden", [&] { ground->entity().SetActive(false); }},
        {"renderer shown", [&] { ground->entity().SetActive(true); }},
        {"mesh edited", [&] {
             auto mesh = std::make_shared<Mesh>(MeshBuilder::Grid({20, 20}, 2, 2));
             // The change is a different Mesh object on the renderer; the vertices of the old one
             // are left alone.
             ground->mesh = mesh;
         }},
        {"fog", [&] { RenderSettings::fog = true; }},
        {"interface text", [&] { label->text = "Coins 11"; }},
        {"interface colour", [&] { label->color = Color(1, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(Drew());
        // This also clears the way for the next case, whose draw can then come only from its own
        // change.
        EXPECT_FALSE(Drew()) << "and rests again once it holds still";
    }
    // Nothing in the scene differs here, so the request alone has to bring the draw.
    renderer->RequestRedraw();
    EXPECT_TRUE(Drew()) << "a redraw asked for (a screenshot, an exposed window)";
    EXPECT_FALSE(Drew());
}

TEST_F(FrameRest, WhatMovesWithTimeKeepsDrawingUntilTimeStops) {
    ASSERT_TRUE(Drew());
    // A wave height above zero makes the picture depend on game time. The first draw below could
    // come from the material change alone; only the second shows that time keeps it going.
    material->SetFloat("_WaveHeight", 0.5f);
    EXPECT_TRUE(Drew());
    EXPECT_TRUE(Drew()) << "swells move as game time runs";
    Time::timeScale = 0;
    // The result is ignored because this frame may still draw to settle on the stopped time. The
    // one after it must rest.
    Drew();
    EXPECT_FALSE(Drew()) << "a paused game's water holds still";
    // Time has to run again for the particles to move, and the waves go flat so that they cannot
    // be the reason for the draws that follow.
    Time::timeScale = 1;
    material->SetFloat("_WaveHeight", 0);

    auto* particles = Entity::Create("Smoke")->AddComponent<ParticleSystem>();
    // Set before Emit(), and far longer than the few 1/60 s frames here, so no particle dies while
    // the test watches.
    particles->main.startLifetime = 5;
    particles->Emit(5);
    EXPECT_TRUE(Drew());
    EXPECT_TRUE(Drew()) << "live particles move";

    auto* line = Entity::Create("Path")->AddComponent<LineRenderer>();
    const std::vector<Vector3> points{{0, 0, 0}, {5, 0, 5}};
    line->SetPositionCount(2);
    line->SetPositions(points);
    // With the smoke gone the line is the only new thing left. The next two frames take up the
    // removal and the line's first draw, so their results are not checked.
    Destroy(&particles->entity());
    Drew();
    Drew();
    EXPECT_FALSE(Drew());
    line->SetPosition(1, {5, 0, 6});
    EXPECT_TRUE(Drew()) << "a line's point moved";
}

TEST_F(FrameRest, OffUnlessAskedFor) {
    // Undoes what SetUp() turned on. The scene then stays the same for two frames, and the second
    // must be drawn all the same.
    renderer->SetSkipUnchanged(false);
    ASSERT_TRUE(Drew());
    EXPECT_TRUE(Drew()) << "tests and benchmarks that read every frame get every frame";
}

TEST_F(FrameRest, ProfilePassesAddUpToTheFrame) {
    // A sky, the islands' static mesh, a prop, water, glass, a line, smoke and the interface.
    RenderSettings::skybox = RenderSettings::CreateSkyMaterial("Sky", Color(0.2f, 0.4f, 0.9f), Color(0.8f, 0.9f, 1),
                                                               Color(0.3f, 0.3f, 0.3f));
    // MakeCamera() sets a solid colour clear, so the camera has to be switched for the skybox to
    // show.
    camera->clearFlags = Camera::ClearFlags::Skybox;
    auto island = std::make_shared<Mesh>(MeshBuilder::Grid({8, 8}, 2, 2));
    island->isStatic = true;
    // MakeRenderer() takes the mesh by value and wraps a copy of it. The assignment puts the
    // shared `island` object itself on the renderer.
    MakeRenderer("Island", *island, material)->mesh = island;
    MakeRenderer("Box", MeshBuilder::Box({1, 1, 1}), std::make_shared<Material>("Box", Color::white()), {0, 1, 0});
    auto water = std::make_shared<Material>("Sea", Color(0.1f, 0.4f, 0.6f));
    water->SetFloat("_WaveHeight", 0.3f);
    MakeRenderer("Sea", MeshBuilder::Grid({40, 40}, 8, 8), water, {0, -0.5f, 0});
    auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f));
    glass->transparent = true;
    MakeRenderer("Glass", MeshBuilder::Box({2, 2, 0.1f}), glass, {2, 1, 0});
    auto* line = Entity::Create("Path")->AddComponent<LineRenderer>();
    const std::vector<Vector3> points{{-3, 0.2f, 0}, {3, 0.2f, 0}};
    line->SetPositionCount(2);
    line->SetPositions(points);
    auto* smoke = Entity::Create("Smoke")->AddComponent<ParticleSystem>();
    smoke->main.startLifetime = 5;
    smoke->Emit(3);

    // Measuring is on for this one frame only, so that the end of the test can compare it with a
    // frame drawn without.
    FrameProfile::SetMeasuring(true);
    ASSERT_TRUE(Drew());
    FrameProfile::SetMeasuring(false);
    const FrameProfile& p = renderer->profile();
    // The loop covers every pass up to kPasses, so a pass added to the profile also needs
    // something in this scene that draws in it.
    for (int i = 0; i < FrameProfile::kPasses; ++i) {
        const auto pass = static_cast<FrameProfile::Pass>(i);
        SCOPED_TRACE(FrameProfile::Name(pass));
        EXPECT_GE(p[pass].drawCalls, 1) << "every pass drew something";
        EXPECT_GE(p[pass].triangles, 1);
    }
    // The totals are compared with the renderer's own stats, so a draw counted there but given to
    // no pass makes the two differ.
    EXPECT_EQ(p.Total().drawCalls, renderer->stats().drawCalls) << "no draw is left out of a pass";
    EXPECT_EQ(p.Total().triangles, renderer->stats().triangles);
    EXPECT_TRUE(p.measured);
    EXPECT_GT(p[FrameProfile::Pass::Sky].pixels, 0);
    EXPECT_GT(p[FrameProfile::Pass::Terrain].pixels, 0);
    EXPECT_GT(p[FrameProfile::Pass::Ui].pixels, 0);
    // At 320 × 180 the limit is 57,600 pixels. A sky drawn beneath everything and then covered
    // would still keep to it, but one drawn twice over would not.
    EXPECT_LE(p[FrameProfile::Pass::Sky].pixels, static_cast<std::int64_t>(kWidth) * kHeight)
        << "the sky fills what the world leaves, at most the screen once";
    EXPECT_GE(p.programChanges, 3);
    EXPECT_EQ(FrameProfile::Last().Total().drawCalls, p.Total().drawCalls) << "what a readout sees";
    EXPECT_NE(p.Describe().find("terrain"), std::string::npos);

    // The colour change is needed to get a new frame. An unchanged scene would be skipped, and
    // ASSERT_TRUE would stop the test.
    material->SetColor(Color::white());
    ASSERT_TRUE(Drew());
    EXPECT_FALSE(renderer->profile().measured) << "pixels are only counted while measuring";
    EXPECT_EQ(renderer->profile()[FrameProfile::Pass::Sky].pixels, 0);
}

}  // namespace
