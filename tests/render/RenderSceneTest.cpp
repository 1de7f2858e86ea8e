/*
 * Renders the RenderTest scene at 1280 x 720 and judges single pixels against colours taken from
 * the scene's own settings. World positions reach the screen through the camera and interface
 * positions through their RectTransform corners, and both index the same read-back, so no
 * reference image is needed. The frames run first, one read then serves the colour checks, and the
 * renderer's counters are looked at last.
 */
#include <filesystem>
#include <set>

#include "engine/gfx/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "scenes/RenderTest.hpp"
#include "tests/render/RenderFixture.hpp"

using namespace sky;
using namespace sky::rendertest;

namespace {

class RenderScene : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to ask
        // before it goes on to load the scene.
        if (IsSkipped()) return;
        Resize(1280, 720);
        world->LoadScenes({{"RenderTest", BuildRenderTest}});
    }
    Vector2 CenterOf(const char* path) {
        Entity* e = Entity::Find(path);
        // ASSERT_NE would not compile in a function that returns a value, so a missing entity is
        // reported here and the zero vector stands in.
        EXPECT_NE(e, nullptr) << path;
        return e ? e->GetComponent<RectTransform>()->ScreenCenter() : Vector2{};
    }
};

TEST_F(RenderScene, ShowsSkySeaIslandBoxAndInterface) {
    // A third of a second in: the first burst of sparks has spread.
    for (int i = 0; i < 20; ++i) world->Frame();
    Pixels p = Read();
    const std::string file = "/tmp/skyhop-render-test.png";
    ASSERT_TRUE(Screenshot::Capture(file, width, height));
    EXPECT_TRUE(std::filesystem::exists(file));

    std::set<std::uint32_t> colours;
    // Steps 28 bytes, so every seventh pixel is sampled: about 131,000 of the 921,600. Alpha is
    // left out of the packed key.
    for (std::size_t i = 0; i < p.rgba.size(); i += 4 * 7)
        colours.insert(static_cast<std::uint32_t>(p.rgba[i]) << 16 | static_cast<std::uint32_t>(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
    EXPECT_GT(colours.size(), 500u) << "a scene, not a blank or flat screen";

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto skyAt = [&](Vector2 screen) { return RenderSettings::SkyColor(*RenderSettings::skybox, camera->ScreenPointToRay(screen).direction); };
    // Screen y counts up from the bottom, so 716 is four rows below the top edge.
    Vector2 top{640, 716};
    EXPECT_TRUE(Near(p.At(top), skyAt(top), 4 / 255.0f)) << "the sky gradient at the top";

    Vector3 island = Entity::Find("Island")->GetComponent<MeshRenderer>()->bounds().center;
    Vector3 islandOnScreen = camera->WorldToScreenPoint(island);
    Vector2 mid{islandOnScreen.x, islandOnScreen.y};
    EXPECT_GT(Difference(p.At(mid), skyAt(mid)), 0.15f) << "the island, not sky, in the middle";

    Vector3 box = camera->WorldToScreenPoint(Entity::Find("Box")->transform().position());
    Color crate = p.At(Vector2{box.x, box.y - 8});
    EXPECT_GT(crate.r, crate.g + 0.15f) << "the orange box is lit and in view";
    EXPECT_GT(crate.g, crate.b);

    // The button's face, clear of its label and rounded corners.
    Entity* play = Entity::Find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    auto corners = play->GetComponent<RectTransform>()->GetWorldCorners();
    // Corners 0 and 1 give the bottom and top, and corner 3 the right edge; the point is half-way
    // up and 24 pixels in from the right.
    Vector2 face{corners[3].x - 24, (corners[0].y + corners[1].y) * 0.5f};
    EXPECT_TRUE(Near(p.At(face), Color::Hex(0xFF8A1F), 3 / 255.0f)) << "the button";

    // White title letters inside the title's box, none just below it.
    auto title = Entity::Find("Canvas/Panel/TitleBox")->GetComponent<RectTransform>()->GetWorldCorners();
    int ink = 0;
    for (int y = static_cast<int>(title[0].y); y < static_cast<int>(title[1].y); ++y)
        for (int x = static_cast<int>(title[0].x); x < static_cast<int>(title[3].x); ++x)
            if (Difference(p.At(x, y), Color::white()) <= 0.06f) ++ink;
    EXPECT_GT(ink, 800) << "the title text";

    // The gauge fills 70% clockwise from the top: 3 o'clock is lit, 9 o'clock is not.
    auto gauge = Entity::Find("Canvas/Gauge")->GetComponent<RectTransform>()->GetWorldCorners();
    // 0.89 of the half width puts the point on the ring: 44.5 pixels out on a gauge 100 wide. A
    // 70% fill sweeps 252 degrees, past 3 o'clock at 90 but short of 9 o'clock at 270.
    float radius = (gauge[3].x - gauge[0].x) * 0.5f * 0.89f;
    Vector2 centre = CenterOf("Canvas/Gauge");
    Color yellow = Color::Hex(0xFFC93C);
    EXPECT_TRUE(Near(p.At(Vector2{centre.x + radius, centre.y}), yellow, 3 / 255.0f));
    EXPECT_GT(Difference(p.At(Vector2{centre.x - radius, centre.y}), yellow), 0.2f);

    EXPECT_LE(renderer->stats().drawCalls, 40) << "the whole scene in a few dozen draws";
    EXPECT_GT(renderer->stats().particles, 20);
}

}  // namespace
