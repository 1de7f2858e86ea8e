/*
 * Checks the interface by drawing small scenes and reading single pixels or counting those of one
 * colour. The fixture adds a black-cleared camera and a canvas whose units match the 320 × 180
 * drawable, so a position given to Box() or MakeImage() is also a pixel position. Tests build
 * their elements, call Render() for one engine frame and its pixels, and compare these with
 * colours worked out by hand. Those that loop over cases destroy the element and run another frame
 * before the next case, because the cases share a place on the screen.
 */
#include "engine/ui/IconCatalogue.hpp"
#include "engine/ui/Ui.hpp"
#include "tests/render/RenderFixture.hpp"

using namespace sky;
using namespace sky::rendertest;

namespace {

// Writes an overlay label every frame, as a debug readout does.
class Readout : public Component {
public:
    // The engine frame inside Render() runs this and then draws, so a single Render() already
    // shows the label.
    void Update() override {
        OverlayStyle style;
        style.fontSize = 24;
        style.color = Color(1, 1, 0);
        OverlayLabel::Draw(Rect(10, 10, 200, 40), "Speed 120", style);
    }
};

// A canvas laid out one canvas unit to a pixel, over a black screen.
class RenderInterface : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The base may have skipped the test and left no world to create entities in.
        if (IsSkipped()) return;
        MakeCamera({0, 0, -10}, {0, 0, 0});
        canvas = MakeCanvas("Canvas", 0);
    }
    Canvas* MakeCanvas(const std::string& name, int sortOrder) {
        auto* c = Entity::Create(name)->AddComponent<Canvas>();
        // The fixed pixel coordinates in the tests rest on this being equal to the drawable's
        // size.
        c->referenceResolution = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        c->sortOrder = sortOrder;
        return c;
    }
    // Placed by its bottom-left corner.
    RectTransform* Box(Entity* parent, const std::string& name, Vector2 pos, Vector2 size) {
        Entity* e = Entity::Create(name, parent);
        auto* rt = e->AddComponent<RectTransform>();
        // With both anchors and the pivot in the corner, anchoredPosition is the offset from the
        // parent's bottom-left corner and sizeDelta is the plain size. For a nested element the
        // offset counts from its parent, not from the screen.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    Image* MakeImage(Entity* parent, const std::string& name, Vector2 pos, Vector2 size, Color color = Color::white()) {
        auto* image = Box(parent, name, pos, size)->entity().AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Counts pixels near `ink` in a rectangle measured from the bottom-left, with x1 and y1 left
    // out, so neighbouring areas share no pixel. The tolerance of 0.1 drops edge pixels that are
    // largely blended with the background.
    int InkIn(const Pixels& p, int x0, int y0, int x1, int y1, Color ink) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Difference(p.At(x, y), ink) <= 0.1f ? 1 : 0;
        return n;
    }
    Canvas* canvas = nullptr;
};

TEST_F(RenderInterface, ShapesAndFillsDrawOnlyTheirPart) {
    // Done before the cases run, as the "icon" case finds its drawing by this name.
    IconCatalogue::Register("render_test_bars", IconDrawing::TwoBars);
    struct Probe {
        Vector2 offset;  // from the image's bottom-left, in pixels
        bool drawn;
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // only on the image they are given.
        void (*setup)(Image&);
        std::vector<Probe> probes;
    };
    // The probes are offsets in a 60 × 60 image centred on (30, 30). For the circle of radius 30,
    // (57, 30) lies 27 from the centre and is drawn, while (3, 3) lies about 38 away and is not.
    const Case cases[] = {
        {"rectangle", [](Image&) {}, {{{1, 1}, true}, {{30, 30}, true}, {{58, 58}, true}}},
        {"circle", [](Image& i) { i.shape = SpriteShape::Circle; }, {{{30, 30}, true}, {{3, 3}, false}, {{57, 30}, true}}},
        {"ring", [](Image& i) {
             i.shape = SpriteShape::Ring;
             i.ringWidth = 0.3f;
         }, {{{30, 30}, false}, {{55, 30}, true}, {{2, 2}, false}}},
        {"rounded", [](Image& i) {
             i.shape = SpriteShape::RoundedRectangle;
             // The corner's arc is centred on (20, 20). The probe at (1, 1) is about 27 from it,
             // beyond the radius of 20, while (1, 30) sits on the straight part of the side.
             i.cornerRadius = 20;
         }, {{{1, 1}, false}, {{1, 30}, true}, {{30, 58}, true}}},
        {"radial quarter from the top, clockwise", [](Image& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Radial360;
             i.fillOrigin = static_cast<int>(Origin360::Top);
             // A quarter turn clockwise from the top sweeps the upper right quadrant, so of the
             // four probes, one to a quadrant, only (45, 45) is drawn.
             i.SetFillAmount(0.25f);
         }, {{{45, 45}, true}, {{15, 45}, false}, {{15, 15}, false}, {{45, 15}, false}}},
        {"radial quarter from the top, anticlockwise", [](Image& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Radial360;
             i.fillOrigin = static_cast<int>(Origin360::Top);
             // The same quarter turned the other way fills the upper left quadrant, which swaps
             // the results at (45, 45) and (15, 45).
             i.fillClockwise = false;
             i.SetFillAmount(0.25f);
         }, {{{45, 45}, false}, {{15, 45}, true}}},
        {"horizontal half from the left", [](Image& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Horizontal;
             // No origin is set here, so the case also pins the default, which is to fill from the
             // left. The edge falls at x = 30, between the two probes.
             i.SetFillAmount(0.5f);
         }, {{{10, 30}, true}, {{50, 30}, false}}},
        {"vertical half from the top", [](Image& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Vertical;
             i.fillOrigin = static_cast<int>(OriginVertical::Top);
             i.SetFillAmount(0.5f);
         }, {{{30, 50}, true}, {{30, 10}, false}}},
        // The renderer draws what the catalogue says a name shows, whatever the name.
        {"icon", [](Image& i) { i.SetIcon("render_test_bars"); }, {{{18, 30}, true}, {{30, 30}, false}, {{2, 58}, false}}},
        {"icon with no drawing", [](Image& i) { i.SetIcon("render_test_unknown"); }, {{{30, 30}, true}, {{18, 30}, true}, {{0, 0}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = MakeImage(&canvas->entity(), c.name, {100, 60}, {60, 60}, Color(1, 0.5f, 0));
        c.setup(*image);
        Pixels p = Render();
        // An offset is added to the image's corner, so (30, 30) reads screen pixel (130, 90).
        // Where nothing is drawn the camera's black must show. The tolerance of 3/255 takes up
        // rounding, as the orange's green of 0.5 has no exact 8-bit value.
        for (const Probe& probe : c.probes)
            EXPECT_TRUE(Near(p.At(100 + static_cast<int>(probe.offset.x), 60 + static_cast<int>(probe.offset.y)),
                             probe.drawn ? image->color : Color::black(), 3 / 255.0f))
                << "at " << probe.offset.x << ", " << probe.offset.y;
        Destroy(&image->entity());
        // This frame lets the destroyed image go before the next one takes its place.
        world->Frame();
    }
}

TEST_F(RenderInterface, AlphaGroupsSortOrderAndMasks) {
    // The panel covers the whole screen from its corner, so its child's position is a screen
    // position too. The group's alpha acts on that child and not on the panel's siblings.
    RectTransform* panel = Box(&canvas->entity(), "Panel", {0, 0}, {320, 180});
    panel->entity().AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage(&panel->entity(), "Faded", {10, 10}, {40, 40}, Color(1, 1, 1, 0.8f));

    Canvas* upper = MakeCanvas("Upper", 5);
    MakeImage(&upper->entity(), "Red", {80, 10}, {40, 40}, Color(1, 0, 0));
    // Blue is created after Red and overlaps it from (90, 20) to (120, 50). Creation order would
    // put Blue on top, so red at (100, 30) shows that the canvas's sort order decides. At (125,
    // 55) there is only Blue.
    MakeImage(&canvas->entity(), "Blue", {90, 20}, {40, 40}, Color(0, 0, 1));

    Image* maskImage = MakeImage(&canvas->entity(), "Mask", {180, 20}, {80, 80}, Color(0, 0, 0, 1));
    maskImage->shape = SpriteShape::Circle;
    maskImage->entity().AddComponent<Mask>()->showMaskGraphic = false;
    // Placed from the mask's corner, the child covers (160, 0) to (280, 120) and sticks out on
    // every side, so any edge seen is the mask's. The circle has its centre at (220, 60) and
    // radius 40: (184, 24) is about 51 away and stays black, though it is inside the mask's box.
    MakeImage(&maskImage->entity(), "Inside", {-20, -20}, {120, 120}, Color(0, 1, 0));

    Pixels p = Render();
    EXPECT_TRUE(Near(p.At(30, 30), Color(0.4f, 0.4f, 0.4f), 3 / 255.0f)) << "alpha 0.8 × group 0.5";
    EXPECT_TRUE(Near(p.At(100, 30), Color(1, 0, 0), 1 / 255.0f)) << "the higher canvas on top";
    EXPECT_TRUE(Near(p.At(125, 55), Color(0, 0, 1), 1 / 255.0f));
    EXPECT_TRUE(Near(p.At(220, 60), Color(0, 1, 0), 1 / 255.0f)) << "inside the round mask";
    EXPECT_TRUE(Near(p.At(184, 24), Color::black(), 1 / 255.0f)) << "outside the circle, inside its box";
    EXPECT_TRUE(Near(p.At(170, 60), Color::black(), 1 / 255.0f)) << "outside the mask's box";
}

TEST_F(RenderInterface, TextSitsWhereItsAlignmentPutsIt) {
    struct Case {
        TextAnchor alignment;
        bool left, right, top, bottom;  // where ink is expected among the rectangle's halves
    };
    // The word is short, so it fits in one half when aligned to a side and straddles the middle
    // line when centred. MiddleRight therefore expects ink in both top and bottom, and LowerCenter
    // in both left and right.
    const Case cases[] = {
        {TextAnchor::UpperLeft, true, false, true, false},
        {TextAnchor::MiddleRight, false, true, true, true},
        {TextAnchor::LowerCenter, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        RectTransform* box = Box(&canvas->entity(), "Label", {20, 40}, {280, 100});
        auto* text = box->entity().AddComponent<Text>();
        text->text = "Hop";
        text->fontSize = 30;
        text->alignment = c.alignment;
        text->color = Color(0, 1, 1);
        Pixels p = Render();
        Color ink = text->color;
        // The rectangle runs from (20, 40) to (300, 140), which puts its middle lines at x = 160
        // and y = 90. Comparing the two booleans checks both ways: a half expected to be empty
        // fails if it holds more than 20 ink pixels.
        EXPECT_EQ(InkIn(p, 20, 40, 160, 140, ink) > 20, c.left) << "left half";
        EXPECT_EQ(InkIn(p, 160, 40, 300, 140, ink) > 20, c.right) << "right half";
        EXPECT_EQ(InkIn(p, 20, 90, 300, 140, ink) > 20, c.top) << "top half";
        EXPECT_EQ(InkIn(p, 20, 40, 300, 90, ink) > 20, c.bottom) << "bottom half";
        // Covers the full-width strips below and above the rectangle, where not one ink pixel is
        // allowed.
        EXPECT_EQ(InkIn(p, 0, 0, 320, 40, ink) + InkIn(p, 0, 140, 320, 180, ink), 0) << "nothing outside";
        Destroy(&box->entity());
        world->Frame();
    }
}

TEST_F(RenderInterface, OverlayLabelDrawsFromTheTopLeft) {
    Entity::Create("Readout")->AddComponent<Readout>();
    Pixels p = Render();
    Color yellow(1, 1, 0);
    // Rect(10, 10, 200, 40) measured from the top: screen rows 130..170.
    EXPECT_GT(InkIn(p, 10, 130, 210, 170, yellow), 40);
    // A label measured from the bottom by mistake would land in rows 10 to 50 and be caught here.
    EXPECT_EQ(InkIn(p, 0, 0, 320, 125, yellow), 0);
}

}  // namespace
