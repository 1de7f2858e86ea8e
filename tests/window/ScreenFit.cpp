// Every screen of the main flow at the window sizes players have (720p,
// 4:3, ultra-wide 21:9): each text shown must fit its box as the renderer
// breaks it into lines, and every widget must lie on the screen. A fault
// names the scene, the size, the widget's path and by how much it is out.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/device/Device.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextLines.hpp"
#include "services/AdSdk.hpp"
#include "tests/window/GameWindow.hpp"

namespace sky::windowtest {
namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}};

// Pixels a measurement may be off by rounding before it counts as a fault.
constexpr float kSlack = 1.5f;

// What a player does to open a panel or close it again, one step a line:
//   "tap PATH"       the button there, pressed as Enter presses the focused one
//   "key Escape"     the Back key
//   "offline", "online"   the network
//   "int KEY VALUE"  a save value put back (a step had changed it)
//   "text PATH|TEXT" a label filled as the game fills it, then "show PATH":
//                    for a panel that only a damaged save or a purchase opens
//   "show PATH", "hide PATH"
using Steps = std::vector<const char*>;

struct Panel {
    const char* path;
    Steps open;   // empty: shown directly
    Steps close;  // empty: hidden directly
};

struct Screen {
    const char* scene;
    // Panels that start hidden, shown one at a time on top of the screen.
    std::vector<Panel> panels;
    // Done once the scene is up, before its sizes (a popup that opens by itself).
    Steps setup = {};
    // The game gets here by itself (the start-up at opening, the main menu
    // at its end), as a player does: a load forced over the start-up would
    // cut its sequence short.
    bool comesByItself = false;
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"Startup", {}, {}, true},
        {"MainMenu",
         {{"MainMenu/Panels/Settings", {"tap MainMenu/Canvas/Top/Settings"}, {"tap MainMenu/Panels/Settings/Card/Done"}},
          {"MainMenu/Panels/Privacy", {"tap MainMenu/Canvas/Links/Row/Privacy"},
           {"tap MainMenu/Panels/Privacy/Card/Buttons/Accept"}},
          {"MainMenu/Panels/Exit", {"key Escape"}, {"tap MainMenu/Panels/Exit/Card/Buttons/Stay"}},
          {"MainMenu/Panels/DailyReward", {"tap MainMenu/Canvas/Top/Reward"},
           {"tap MainMenu/Panels/DailyReward/Card/Close"}},
          {"MainMenu/Panels/NoAds", {"tap MainMenu/Canvas/Links/Row/RemoveAds"},
           {"tap MainMenu/Panels/NoAds/Card/Buttons/OK"}},
          {"MainMenu/Panels/Notice",
           {"text MainMenu/Panels/Notice/Card/Message/Label|Your saved progress could not be read and its backup was "
            "damaged too, so the game starts afresh.",
            "show MainMenu/Panels/Notice"},
           {"tap MainMenu/Panels/Notice/Card/Buttons/OK"}}},
         {"tap MainMenu/Panels/DailyReward/Card/Close"},
         true},
        {"ModeSelection", {}},
        {"LevelSelection",
         {{"LevelSelection/Canvas/WatchAd", {"tap LevelSelection/Canvas/List/Content/Level2"},
           {"tap LevelSelection/Canvas/WatchAd/Buttons/Cancel"}},
          {"LevelSelection/Canvas/Locked", {"tap LevelSelection/Canvas/List/Content/Level5"},
           {"tap LevelSelection/Canvas/Locked/Buttons/OK", "int CurrentLevel1 1"}},
          {"LevelSelection/Canvas/NoInternet",
           {"offline", "tap LevelSelection/Canvas/List/Content/Level2", "tap LevelSelection/Canvas/WatchAd/Buttons/Watch"},
           {"online", "tap LevelSelection/Canvas/NoInternet/Buttons/OK", "tap LevelSelection/Canvas/WatchAd/Buttons/Cancel"}}}},
        {"PlaneSelection",
         {{"PlaneSelection/Canvas/BuyPanel",
           {"tap PlaneSelection/Canvas/Hangar/Next", "tap PlaneSelection/Canvas/Hangar/Locked/Buy"},
           {"tap PlaneSelection/Canvas/BuyPanel/Buttons/Cancel", "tap PlaneSelection/Canvas/Hangar/Prev"}},
          {"PlaneSelection/Canvas/NotEnoughCoins",
           {"tap PlaneSelection/Canvas/Hangar/Next", "tap PlaneSelection/Canvas/Hangar/Locked/Buy",
            "tap PlaneSelection/Canvas/BuyPanel/Buttons/Buy"},
           {"tap PlaneSelection/Canvas/NotEnoughCoins/Buttons/OK", "tap PlaneSelection/Canvas/Hangar/Prev"}},
          {"PlaneSelection/Canvas/Congrats",
           {"text PlaneSelection/Canvas/Congrats/Message/Label|The Albatross is yours. Take her up!",
            "show PlaneSelection/Canvas/Congrats"},
           {"tap PlaneSelection/Canvas/Congrats/Buttons/OK"}},
          {"PlaneSelection/Canvas/WatchAd", {"tap PlaneSelection/Canvas/Top/Coins/Add"},
           {"tap PlaneSelection/Canvas/WatchAd/Buttons/Cancel"}},
          {"PlaneSelection/Canvas/NoInternet",
           {"offline", "tap PlaneSelection/Canvas/Top/Coins/Add", "tap PlaneSelection/Canvas/WatchAd/Buttons/Watch"},
           {"online", "tap PlaneSelection/Canvas/NoInternet/Buttons/OK", "hide PlaneSelection/Canvas/WatchAd"}}}},
        {"Gameplay",
         {{"Gameplay/Panels/Pause", {}, {}}, {"Gameplay/Panels/LevelComplete", {}, {}},
          {"Gameplay/Panels/LastLevelComplete", {}, {}}, {"Gameplay/Panels/LevelFailed", {}, {}},
          {"Gameplay/Panels/WatchAd", {}, {}}, {"Gameplay/Panels/NoInternet", {}, {}}, {"Gameplay/Panels/RateUs", {}, {}}}},
        {"Menu",
         {{"Menu/Canvas/Missions", {"tap Menu/Canvas/Main/Buttons/Missions"}, {"tap Menu/Canvas/Missions/Back"}},
          {"Menu/Canvas/Shop", {"tap Menu/Canvas/Main/Buttons/Shop"}, {"tap Menu/Canvas/Shop/Back"}},
          {"Menu/Canvas/Store", {"tap Menu/Canvas/Main/Buttons/Shop", "tap Menu/Canvas/Shop/Next", "tap Menu/Canvas/Shop/Buy"},
           {"tap Menu/Canvas/Store/Buttons/OK", "tap Menu/Canvas/Shop/Back"}},
          {"Menu/Canvas/Settings", {"tap Menu/Canvas/Main/Buttons/Settings"}, {"tap Menu/Canvas/Settings/Back"}}}},
    };
    return screens;
}

// A scene still to be written is a bare root entity named after it.
bool IsPlaceholder(const std::string& scene) {
    const Entity* root = Entity::Find(scene);
    return root && root->children().empty() && root->components().size() <= 1;
}

struct Box {
    float x0, y0, x1, y1;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

Box BoxOf(const RectTransform& r) {
    const auto c = r.GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector2& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

void CheckOnScreen(const std::string& where, const Entity& e, const Box& b, std::vector<std::string>& faults) {
    const Vector2 screen = Canvas::ScreenSize();
    const float left = -b.x0, bottom = -b.y0, right = b.x1 - screen.x, top = b.y1 - screen.y;
    const float worst = std::max({left, bottom, right, top});
    if (worst > kSlack)
        faults.push_back(fmt::format("{}: \"{}\" lies {:.0f} px off the {} edge of the screen", where, e.Path(), worst,
                                     worst == left ? "left" : worst == right ? "right" : worst == top ? "top" : "bottom"));
}

// A closed panel of the mission flow stays active at alpha 0, parked where
// it slides in from; nobody sees it there, so it cannot be off screen.
bool FadedOut(const Entity& e) {
    for (const Entity* at = &e; at; at = at->parent())
        if (const CanvasGroup* g = at->GetComponent<CanvasGroup>(); g && g->alpha < 0.02f) return true;
    return false;
}

// Every shown text and widget on every canvas.
void CheckScreen(const std::string& where, std::vector<std::string>& faults) {
    for (Canvas* canvas : Canvas::AllInDrawOrder()) {
        for (Text* t : canvas->entity().GetComponentsInChildren<Text>()) {
            const std::string text = t->displayText();
            if (!t->isActiveAndEnabled() || text.empty() || t->color.a < 0.02f || t->groupAlpha() < 0.02f) continue;
            const RectTransform* r = t->rectTransform();
            if (!r || !(r->rect().height > 0)) continue;
            const Box b = BoxOf(*r);
            const float pixelsPerUnit = b.height() / r->rect().height;
            const TextLines::Block block =
                TextLines::Wrap(t->bold ? 1 : 0, text, static_cast<float>(t->fontSize) * pixelsPerUnit, b.width());
            if (block.height() > b.height() + kSlack)
                faults.push_back(fmt::format("{}: the text of \"{}\" (\"{}\") takes {} lines, {:.0f} px, in a box {:.0f} px tall",
                                             where, t->entity().Path(), text, block.lines.size(), block.height(), b.height()));
            if (block.width() > b.width() + kSlack)
                faults.push_back(fmt::format("{}: the text of \"{}\" (\"{}\") is {:.0f} px wide in a box {:.0f} px wide", where,
                                             t->entity().Path(), text, block.width(), b.width()));
            CheckOnScreen(where, t->entity(), b, faults);
        }
        for (Selectable* s : canvas->entity().GetComponentsInChildren<Selectable>())
            if (s->isActiveAndEnabled() && !FadedOut(s->entity()))
                if (const RectTransform* r = s->rectTransform()) CheckOnScreen(where, s->entity(), BoxOf(*r), faults);
    }
}

// Where every text and widget is now, to see when the screen has come to rest.
std::vector<float> Layout() {
    std::vector<float> out;
    auto add = [&out](const RectTransform* r) {
        if (!r) return;
        const Box b = BoxOf(*r);
        out.insert(out.end(), {b.x0, b.y0, b.x1, b.y1});
    };
    for (Canvas* canvas : Canvas::AllInDrawOrder()) {
        for (Text* t : canvas->entity().GetComponentsInChildren<Text>()) add(t->rectTransform());
        for (Selectable* s : canvas->entity().GetComponentsInChildren<Selectable>()) add(s->rectTransform());
    }
    return out;
}

// Panels slide in and titles refit: the check waits until nothing moved
// over a few frames (or two seconds went by).
void Settle(GameWindow& game) {
    std::vector<float> last = Layout();
    int still = 0;
    game.FramesUntil([&] {
        std::vector<float> now = Layout();
        still = now == last ? still + 1 : 0;
        last = std::move(now);
        return still >= 3;
    }, 2.0);
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Runs a player's steps; false, with what went wrong in `fault`, when one
// cannot be done (a button a finger could not press names why).
bool PlayerSteps(GameWindow& game, const Steps& steps, std::string& fault) {
    for (const std::string step : steps) {
        const std::size_t space = step.find(' ');
        const std::string verb = step.substr(0, space), arg = space == std::string::npos ? "" : step.substr(space + 1);
        if (verb == "tap") {
            Entity* e = nullptr;
            Selectable* s = nullptr;
            std::string why = "there is no such entity";
            // A list fading in or a panel sliding in takes its time.
            const bool ready = game.FramesUntil([&] {
                e = Entity::Find(arg);
                s = e ? e->GetComponent<Selectable>() : nullptr;
                if (e && !s) why = "it is no button";
                return s && EventSystem::Current().SetFocus(s, &why);
            }, 3.0);
            if (!ready) {
                fault = fmt::format("\"{}\" cannot be pressed: {}", arg, why);
                return false;
            }
            GameWindow::Key(SDLK_RETURN);
            game.Frames(2);
        } else if (verb == "key") {
            GameWindow::Key(SDL_GetKeyFromName(arg.c_str()));
            game.Frames(2);
        } else if (verb == "offline" || verb == "online") {
            Device::SetReachable(verb == "online");
        } else if (verb == "int") {
            const std::size_t at = arg.find(' ');
            SettingsStore::Active().SetInt(arg.substr(0, at), std::stoi(arg.substr(at + 1)));
        } else if (verb == "text") {
            const std::size_t bar = arg.find('|');
            Entity* e = Entity::Find(arg.substr(0, bar));
            Text* t = e ? e->GetComponent<Text>() : nullptr;
            if (!t) {
                fault = fmt::format("\"{}\" has no text", arg.substr(0, bar));
                return false;
            }
            t->text = arg.substr(bar + 1);
        } else if (verb == "show" || verb == "hide") {
            Entity* e = Entity::Find(arg);
            if (!e) {
                fault = fmt::format("there is no \"{}\"", arg);
                return false;
            }
            e->SetActive(verb == "show");
        } else {
            fault = "unknown step \"" + step + "\"";
            return false;
        }
    }
    return true;
}

TEST(ScreenFit, EveryScreenFitsAt720p4By3AndUltraWide) {
    Log::SetQuiet(true);
    GameWindow game("screen-fit");
    ASSERT_TRUE(game.Open("Startup", 1280, 720, [](SettingsStore& s) {
        s.SetInt("Mode", 1);
        s.SetInt("CurrentLevel1", 1);
        s.SetInt("Player", 1);
    }));
    std::vector<std::string> faults, skipped;
    int checked = 0;
    for (const Screen& screen : Screens()) {
        if (!screen.comesByItself) SceneManager::LoadScene(screen.scene);
        ASSERT_TRUE(game.FramesUntil([&] { return SceneManager::GetActiveScene().name == screen.scene; }, 10.0))
            << screen.scene << " did not load";
        game.Frames(2);
        if (IsPlaceholder(screen.scene)) {
            skipped.push_back(screen.scene);
            continue;
        }
        // An advert a scene opens with is a screen of its own: checked at
        // every size, then closed for the scene under it.
        if (game.FramesUntil([] { return AdSdk::Showing() != nullptr; }, 1.5)) {
            AdSdk::SetHoldOpen(true);
            for (const Size& size : kSizes) {
                game.Resize(size.width, size.height);
                Settle(game);
                CheckScreen(fmt::format("{} at {}x{} with the advert", screen.scene, size.width, size.height), faults);
                game.Shot(fmt::format("{}_advert_{}x{}", screen.scene, size.width, size.height));
                ++checked;
            }
            AdSdk::SetHoldOpen(false);
            AdSdk::CloseShowing();
            game.Frames(2);
        }
        if (std::string fault; !PlayerSteps(game, screen.setup, fault))
            faults.push_back(fmt::format("{}: {}", screen.scene, fault));
        for (const Size& size : kSizes) {
            game.Resize(size.width, size.height);
            Settle(game);
            const std::string where = fmt::format("{} at {}x{}", screen.scene, size.width, size.height);
            CheckScreen(where, faults);
            game.Shot(fmt::format("{}_{}x{}", screen.scene, size.width, size.height));
            ++checked;
            for (const Panel& panel : screen.panels) {
                Entity* root = Entity::Find(panel.path);
                ASSERT_NE(root, nullptr) << panel.path;
                const std::string name = std::string(panel.path).substr(std::string(panel.path).rfind('/') + 1);
                const std::string with = fmt::format("{} with {}", where, name);
                std::string fault;
                if (panel.open.empty()) root->SetActive(true);
                else if (!PlayerSteps(game, panel.open, fault)) faults.push_back(fmt::format("{}: opening it: {}", with, fault));
                if (!root->activeInHierarchy()) faults.push_back(with + ": the way a player opens it did not show it");
                Settle(game);
                CheckScreen(with, faults);
                game.Shot(fmt::format("{}_{}_{}x{}", screen.scene, name, size.width, size.height));
                if (panel.close.empty()) root->SetActive(false);
                else if (!PlayerSteps(game, panel.close, fault)) faults.push_back(fmt::format("{}: closing it: {}", with, fault));
                ++checked;
            }
        }
        game.Resize(1280, 720);
    }
    Log::SetQuiet(false);
    std::string note = skipped.empty() ? "" : "placeholders still: ";
    for (const std::string& s : skipped) note += s + " ";
    std::printf("%d screens checked; %s\n", checked, note.c_str());
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Join(faults);
}

}  // namespace
}  // namespace sky::windowtest
