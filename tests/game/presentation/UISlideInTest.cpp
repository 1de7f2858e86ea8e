#include "game/presentation/UISlideIn.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

struct Panel {
    Entity* e = nullptr;
    RectTransform* rect = nullptr;
    UISlideIn* slide = nullptr;
    Panel(TestWorld& w, SlideType type, Vector2 rest = {40, 30}) {
        Screen::SetSize(1920, 1080);
        Entity* canvas = w.Create("Canvas");
        canvas->AddComponent<Canvas>();
        e = w.Create("Panel", canvas);
        rect = e->AddComponent<RectTransform>();
        rect->anchoredPosition = rest;
        e->SetActive(false);
        slide = e->AddComponent<UISlideIn>();
        slide->slideType = type;
        slide->smooth = 0.2f;
    }
};

TEST(UISlideIn, UISlideIn_StartsOneScreenAwayOnTheSideItComesFrom) {
    struct Case {
        SlideType type;
        Vector2 start;
    } cases[] = {
        {SlideType::FromBottom, {40, 30 - 1080}},
        {SlideType::FromTop, {40, 30 + 1080}},
        {SlideType::FromLeft, {40 - 1920, 30}},
        {SlideType::FromRight, {40 + 1920, 30}},
        {static_cast<SlideType>(7), {40, 30}},  // unknown: shown at rest, no slide
    };
    for (const Case& k : cases) {
        TestWorld world;
        Panel p(world, k.type);
        p.e->SetActive(true);
        EXPECT_FLOAT_EQ(p.rect->anchoredPosition.x, k.start.x) << static_cast<int>(k.type);
        EXPECT_FLOAT_EQ(p.rect->anchoredPosition.y, k.start.y) << static_cast<int>(k.type);
        world.Frames(120);
        EXPECT_NEAR(p.rect->anchoredPosition.x, 40, 0.01f) << static_cast<int>(k.type);
        EXPECT_NEAR(p.rect->anchoredPosition.y, 30, 0.01f) << static_cast<int>(k.type);
    }
}

// Each frame covers the eased share of what is left: 3·0.2² − 2·0.2³ = 0.104.
TEST(UISlideIn, UISlideIn_EasesOutByTheSameShareEachFrame) {
    TestWorld world;
    Panel p(world, SlideType::FromBottom, {0, 0});
    p.e->SetActive(true);
    float left = 1080;
    for (int i = 0; i < 5; ++i) {
        world.Frame();
        left *= 1 - 0.104f;
        EXPECT_NEAR(p.rect->anchoredPosition.y, -left, 0.05f) << "frame " << i;
    }
}

// The easing never arrives by itself; a screen that should rest would get a
// new picture for every invisible step, so the slide ends exactly in place.
TEST(UISlideIn, UISlideIn_ComesToRestExactlyWhereThePanelBelongs) {
    TestWorld world;
    Panel p(world, SlideType::FromRight);
    p.e->SetActive(true);
    world.Frames(90);
    EXPECT_EQ(p.rect->anchoredPosition.x, 40.0f);
    EXPECT_EQ(p.rect->anchoredPosition.y, 30.0f);
}

TEST(UISlideIn, UISlideIn_ReShowingRestartsTheSlideFromAFullScreenAway) {
    TestWorld world;
    Panel p(world, SlideType::FromTop);
    p.e->SetActive(true);
    world.Frames(3);  // hidden again halfway in
    p.e->SetActive(false);
    p.e->SetActive(true);
    EXPECT_FLOAT_EQ(p.rect->anchoredPosition.y, 30 + 1080);
}

// The pause and outcome panels open at time scale 0.
TEST(UISlideIn, UISlideIn_SlidesWithTimeStopped) {
    TestWorld world;
    Panel p(world, SlideType::FromLeft);
    Time::timeScale = 0;
    p.e->SetActive(true);
    world.Frames(120);
    EXPECT_NEAR(p.rect->anchoredPosition.x, 40, 0.01f);
}

}  // namespace
}  // namespace sky
