/*
 * Loads the main menu from the shipped content and checks it as the player would see it. OpenMenu
 * brings up the scene, LabelFault measures one label against its box and the screen, and Faults
 * gathers the complaints for the whole menu. The fit test opens the panels one at a time at
 * several screen sizes, while the others check the scene's place in the build list and that the
 * reward clock takes its interval from the data. Text is measured with real glyphs, so the fit
 * test is skipped without the font.
 */
#include "scenes/menus/MainMenu.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FontFace.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLines.hpp"
#include "game/menu/MenuButtons.hpp"
#include "game/menu/Time_System.hpp"
#include "scenes/BuildList.hpp"
#include "tests/content/ShippedContent.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

void OpenMenu(TestWorld& world) {
    world.store();
    world.LoadScenes({{"MainMenu", [](Scene& s) { BuildMainMenu(s, *ShippedContent()); }}});
    world.Frames(2);
}

// What a player would see wrong with one label: text wrapped past its box, a
// word cut inside, or the box off the screen.
std::string LabelFault(const Text& t, Vector2 screen) {
    const auto* r = t.GetComponent<RectTransform>();
    // A label with no rectangle or no text has nothing to measure, and an empty result means no
    // fault.
    if (!r || t.displayText().empty()) return {};
    const auto c = r->GetWorldCorners();
    const float width = c[2].x - c[0].x, height = c[1].y - c[0].y;
    // Pixels per layout unit. Box corners are in pixels but the font size is not, so it is scaled
    // before wrapping.
    const float scale = height / r->rect().height;
    const std::string& text = t.displayText();
    const TextLines::Block b = TextLines::Wrap(t.bold ? 1 : 0, text, static_cast<float>(t.fontSize) * scale, width);
    // The 1 px of slack here and below keeps rounding from being reported as a fault.
    if (b.height() > height + 1) return fmt::format("\"{}\" needs {:.0f} px of {:.0f}", text, b.height(), height);
    // Each word is measured alone, because a word cut in two can still fit the box's height. For
    // "NO ADS" the ranges are 0 to 2 and 3 to 6; then at becomes 7 and the loop ends.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const TextLines::Block word =
            TextLines::Wrap(t.bold ? 1 : 0, std::string_view(text).substr(at, end - at), static_cast<float>(t.fontSize) * scale, 0);
        if (word.width() > width + 1) return fmt::format("a word of \"{}\" is cut ({:.0f} px of {:.0f})", text, word.width(), width);
        at = end + 1;
    }
    // Corner 0 is bottom left and corner 2 is top right, so these four tests cover all sides of
    // the screen. It is the label's box that is tested, not the ink inside it.
    if (c[0].x < -1 || c[0].y < -1 || c[2].x > screen.x + 1 || c[2].y > screen.y + 1)
        return fmt::format("\"{}\" runs off the screen", text);
    return {};
}

std::vector<std::string> Faults(Vector2 screen) {
    std::vector<std::string> out;
    Entity* root = Entity::Find("MainMenu");
    for (Text* t : root->GetComponentsInChildren<Text>())
        if (std::string f = LabelFault(*t, screen); !f.empty()) out.push_back(t->entity().Path() + ": " + f);
    return out;
}

TEST(MainMenuScene, BuildList_HasItAtIndexOne) {
    auto list = BuildList(ShippedContent());
    ASSERT_GT(list.size(), 1u);
    EXPECT_EQ(list[1].name, "MainMenu");
    TestWorld world;
    world.store();
    // Just this entry is loaded, so the menu has to come up without the scene before it in the
    // list.
    world.LoadScenes({list[1]});
    world.Frame();
    EXPECT_NE(Entity::Find("MainMenu")->GetComponent<MenuButtons>(), nullptr);
    EXPECT_NE(Entity::Find("BGMLoop"), nullptr);
}

TEST(MainMenuScene, EveryScreenFitsFromFourByThreeToUltraWide) {
    if (!FontFace::Default(0).loaded()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    struct Size {
        int width, height;
    };
    // 16:9 at two sizes, 4:3 at two sizes, and 2560x1080 at about 21:9.
    const Size sizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {3840, 2160}, {1440, 1080}};
    const char* panels[] = {"DailyReward", "Settings", "Privacy", "Exit", "Notice", "NoAds", "ModeLoadScreen"};
    for (const Size& s : sizes) {
        SCOPED_TRACE(fmt::format("{}x{}", s.width, s.height));
        TestWorld world;
        // The size is set before the menu is built, so the layout is made for this screen from the
        // start.
        Screen::SetSize(s.width, s.height);
        OpenMenu(world);
        const Vector2 screen{static_cast<float>(s.width), static_cast<float>(s.height)};
        // The daily reward panel is closed so that the bare menu is measured first. The loop below
        // opens it again as the first panel.
        Entity::Find("MainMenu/Panels/DailyReward")->SetActive(false);
        world.Frame();
        // ADD_FAILURE does not stop the test, so a single run lists the faults of every panel and
        // size.
        for (const std::string& f : Faults(screen)) ADD_FAILURE() << "menu: " << f;
        for (const char* p : panels) {
            Entity* panel = Entity::Find(std::string("MainMenu/Panels/") + p);
            ASSERT_NE(panel, nullptr) << p;
            panel->SetActive(true);
            // The notice is given a long message, to test its box with more than a few words. It
            // is set before the frame so that the layout can adapt to it.
            if (std::string(p) == "Notice")
                Entity::Find("MainMenu/Panels/Notice/Card/Message/Label")->GetComponent<Text>()->text =
                    "Your save could not be read, so the last good backup from the start of this session was "
                    "restored. Progress since then may be missing.";
            world.Frame();
            for (const std::string& f : Faults(screen)) ADD_FAILURE() << p << ": " << f;
            // Closed again so that the next panel is measured without this one open.
            panel->SetActive(false);
        }
    }
}

TEST(MainMenuScene, TheRewardIntervalComesFromTheData) {
    TestWorld world;
    OpenMenu(world);
    // The instance is static and is read after OpenMenu, once the scene has loaded and run.
    const Time_System* clock = Time_System::instance;
    ASSERT_NE(clock, nullptr);
    const DailyRewardConfig& data = *ShippedContent()->dailyRewards;
    // Compared with the loaded data rather than with fixed numbers, so changing the interval there
    // does not break the test.
    EXPECT_EQ(clock->hours, data.hours);
    EXPECT_EQ(clock->minutes, data.minutes);
    EXPECT_EQ(clock->seconds, data.seconds);
}

}  // namespace
}  // namespace sky
