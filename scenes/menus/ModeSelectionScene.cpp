#include "scenes/menus/ModeSelectionScene.hpp"

#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/ClipSynth.hpp"
#include "game/menu/ModeSelection.hpp"
#include "game/startup/LoadingScreen.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/kit/MenuChrome.hpp"
#include "scenes/menus/MenuLoader.hpp"

namespace sky {

namespace {

struct ModeCard {
    const char* name;
    const char* caption;
    const char* about;
    const char* icon;
    Color color;
};

// The menu music carries on from the screen before; a copy only plays when
// this screen was opened first.
AudioSource* Sounds(Entity& root) {
    Entity* music = Entity::Create("BGMLoop");  // a root of its own: it outlives the scene
    music->tag = "BGMLoop";
    music->AddComponent<AudioSource>();
    music->AddComponent<BGMLoop>();
    auto* click = Entity::Create("Click", &root)->AddComponent<AudioSource>();
    click->clip = ClipSynth::Get("button_click");
    return click;
}

}  // namespace

void BuildModeSelection(Scene&) {
    Entity* root = Entity::Create("ModeSelection");
    auto* modes = root->AddComponent<ModeSelection>();
    modes->normalButtonSound = Sounds(*root);

    MenuChrome chrome = MenuChrome::Make(root, {"SELECT MODE", true, false});
    chrome.back->onClick.AddListener([modes] { modes->BackButton(); });

    const ModeCard cards[] = {
        {"FlightSim", "FLIGHT SIM", "Take off, follow the tower and land safely", "play", Palette::play},
        {"CrashSim", "CRASH SIM", "Fly into the targets and bring them down", "close", Palette::warn},
        {"FreeMode", "FREE FLIGHT", "No tasks, no clock: the islands are yours", "heart", Palette::go},
    };
    // Three cards side by side fit the narrowest screen (4:3 is about 1660
    // canvas units wide) with room for the margins.
    Entity* row = Kit::Group(*chrome.root, "Modes", Spot::Centre({0, -60}, {1560, 560}));
    for (int i = 0; i < 3; ++i) {
        const ModeCard& c = cards[i];
        Entity* card = Kit::Box(*row, {c.name, Spot::Centre({static_cast<float>(i - 1) * 530.0f, 0}, {480, 560}),
                                       {SpriteShape::RoundedRectangle, c.color, 36, true}});
        Entity* badge = Kit::Box(*card, {"Badge", Spot::Centre({0, 140}, {170, 170}),
                                         {SpriteShape::Circle, Color{1, 1, 1, 0.22f}, 85, false}});
        Entity* icon = Kit::Group(*badge, "Icon", Spot::Fill({50, 50}));
        Kit::Paint(*icon, {SpriteShape::Icon, Palette::text, 0, false})->SetIcon(c.icon);
        Kit::Label(*card, {"Caption", c.caption, Spot::Centre({0, -20}, {440, 90}), TypeScale::dialogTitle,
                           TextAnchor::MiddleCenter, true, Palette::text});
        Kit::Label(*card, {"About", c.about, Spot::Centre({0, -160}, {420, 160}), TypeScale::message,
                           TextAnchor::MiddleCenter, false, Palette::softText});
        auto* button = card->AddComponent<Button>();
        const int mode = i + 1;
        button->onClick.AddListener([modes, mode] { modes->ModeSelected(mode); });
        // No mode is ever locked; the markers are there for the look of the cards.
        if (i > 0) {
            Entity* lock = Kit::Group(*card, "Lock", Spot::Corner({1, 1}, {-20, -20}, {70, 70}));
            Kit::Paint(*lock, {SpriteShape::Icon, Palette::locked, 0, false})->SetIcon("lock");
            lock->SetActive(false);
            (i == 1 ? modes->crashModeLock : modes->freeModeLock) = lock;
        }
    }

    modes->levelsloadingScreen =
        &MenuLoader::Build(*chrome.root, "LevelsLoading", "LevelSelection", "LEVELS")->entity();
    modes->freeModeloadingScreen =
        &MenuLoader::Build(*chrome.root, "FreeModeLoading", "Gameplay", "FREE FLIGHT")->entity();
    modes->backLoading = MenuLoader::Build(*chrome.root, "BackLoading", "MainMenu", "");

    // Coming from the hangar, a second way back leads there again through
    // the back loading screen (Back itself always goes home).
    if (ModeSelection::backScene == "PlaneSelection") {
        ButtonDef hangar;
        hangar.name = "Hangar";
        hangar.caption = "HANGAR";
        hangar.spot = Spot::Corner({1, 0.5f}, {-40, 0}, {280, 100});
        hangar.paint.color = Palette::no;
        Entity* top = chrome.root->FindChild("Top");
        Button* b = Kit::Button(*top, hangar);
        b->onClick.AddListener([modes] {
            if (modes->normalButtonSound) modes->normalButtonSound->Play();
            modes->backLoading->entity().SetActive(true);
        });
    }
}

}  // namespace sky
