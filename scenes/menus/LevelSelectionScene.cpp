/*
 * Builds the level-selection screen in code and wires it to a LevelSelection component that the
 * buttons call. The stored mode and its number of open levels are read first; they decide the mode
 * caption and which buttons start dimmed or carry the advert offer. The buttons go into `Levels`
 * in number order, and a tap goes first to LevelSelected and then, for a closed level, to one of
 * two panels that are filled in and shown here. Panels are added to the canvas after the list, and
 * the loading screen last, so that later pieces cover earlier ones.
 */
#include "scenes/menus/LevelSelectionScene.hpp"

#include <memory>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/BGMLoop.hpp"
#include "game/core/ClipSynth.hpp"
#include "game/core/Mode.hpp"
#include "game/core/_PlayerPrefs.hpp"
#include "game/menu/LevelSelection.hpp"
#include "game/startup/LoadingScreen.hpp"
#include "scenes/kit/Kit.hpp"
#include "scenes/kit/MenuChrome.hpp"
#include "scenes/menus/MenuLoader.hpp"

namespace sky {

namespace {

// Five cells and four gaps take 5 * 250 + 4 * 40 = 1410 units, which fits the 1500-wide list
// below. A wider cell or gap needs that width checked again.
constexpr Vector2 kCell{250, 230};
constexpr Vector2 kGap{40, 50};
constexpr Color kVeil{0.16f, 0.24f, 0.36f, 0.82f};
constexpr Color kVeiledNumber{0.75f, 0.82f, 0.9f, 0.8f};

AudioSource* Sound(Entity& root, const char* name, const char* clip) {
    auto* s = Entity::Create(name, &root)->AddComponent<AudioSource>();
    s->clip = ClipSynth::Get(clip);
    return s;
}

// One level's button; its children's order is what LevelSelection relies on.
Button* LevelButton(Entity& content, int level, int open) {
    // Levels count from 1, so 1 is subtracted before splitting into column and row. Level 7 gives
    // column 1, row 1, and lands at (-290, -140): one step of 290 left of the middle column and
    // half a step of 280 below the centre. Level 1 is at (-580, 140).
    const int column = (level - 1) % 5, row = (level - 1) / 5;
    const Vector2 at{(static_cast<float>(column) - 2) * (kCell.x + kGap.x), (0.5f - static_cast<float>(row)) * (kCell.y + kGap.y)};
    Entity* e = Kit::Box(content, {"Level" + std::to_string(level), Spot::Centre(at, kCell),
                                   {SpriteShape::RoundedRectangle, Palette::play, 34, true}});
    // Lock becomes child 0, Number 1, Veil 2 and Offer 3. A new child has to be added after Offer,
    // or these positions shift.
    Entity* lock = Kit::Group(*e, "Lock", Spot::Corner({1, 1}, {-18, -18}, {56, 56}));
    Kit::Paint(*lock, {SpriteShape::Icon, Palette::locked, 0, false})->SetIcon("lock");
    lock->SetActive(false);  // LevelSelection shows the markers of the closed levels
    Kit::Label(*e, {"Number", std::to_string(level), Spot::Fill({30, 30}), TypeScale::display, TextAnchor::MiddleCenter,
                    true, Palette::text});
    // A closed level is dimmed; the one an advert can open also carries the offer.
    Entity* veil = Kit::Box(*e, {"Veil", Spot::Fill(), {SpriteShape::RoundedRectangle, kVeil, 34, false}});
    // The veil carries its own number and padlock, so a closed level still reads clearly.
    Kit::Label(*veil, {"Number", std::to_string(level), Spot::Fill({30, 30}), TypeScale::display,
                       TextAnchor::MiddleCenter, true, kVeiledNumber});
    Entity* veilLock = Kit::Group(*veil, "Lock", Spot::Corner({1, 1}, {-18, -18}, {56, 56}));
    Kit::Paint(*veilLock, {SpriteShape::Icon, Palette::locked, 0, false})->SetIcon("lock");
    // With 3 levels open, levels 4 to 10 start veiled and level 4 alone shows the offer.
    veil->SetActive(level > open);
    Entity* offer = Kit::Box(*e, {"Offer", Spot::At({0.5f, 0}, {0, 0}, {210, 64}),
                                  {SpriteShape::RoundedRectangle, Palette::offer, 32, false}});
    Entity* play = Kit::Group(*offer, "Icon", Spot::Corner({0, 0.5f}, {14, 0}, {36, 36}));
    Kit::Paint(*play, {SpriteShape::Icon, Palette::onGold, 0, false})->SetIcon("play");
    Kit::Label(*offer, {"Label", "UNLOCK", Spot::Fill({60, 8}), TypeScale::tag, TextAnchor::MiddleCenter, true,
                        Palette::onGold})
        ->entity()
        .GetComponent<RectTransform>()
        ->anchoredPosition = {18, 0};
    // When the last level is open, no button matches open + 1, so no offer is shown.
    offer->SetActive(level == open + 1);
    return e->AddComponent<Button>();
}

}  // namespace

void BuildLevelSelection(Scene&) {
    const int mode = _PlayerPrefs::GetMode();
    // This is a snapshot used for the first look of the buttons. The tap handlers further down
    // read `OpenLevels` from the component instead, at the moment of the tap.
    const int open = _PlayerPrefs::GetOpenLevelNumber(mode);

    Entity* root = Entity::Create("LevelSelection");
    Entity* music = Entity::Create("BGMLoop");  // a root of its own: it outlives the scene
    music->tag = "BGMLoop";
    music->AddComponent<AudioSource>();
    music->AddComponent<BGMLoop>();
    AudioSource* click = Sound(*root, "Click", "button_click");
    auto* levels = root->AddComponent<LevelSelection>();
    levels->LevelSelectSound = Sound(*root, "LevelSelectSound", "coin");

    MenuChrome chrome = MenuChrome::Make(root, {"SELECT LEVEL", true, false});
    chrome.back->onClick.AddListener([levels] { levels->BackBtn(); });
    // A stored mode other than 2 or 3 is captioned as the flight simulation.
    const std::string modeName = mode == 2 ? "CRASH SIM" : mode == 3 ? "FREE FLIGHT" : "FLIGHT SIM";
    Kit::Label(*chrome.root, {"Mode", modeName, Spot::At({0.5f, 1}, {0, -215}, {900, 70}), TypeScale::button,
                              TextAnchor::MiddleCenter, true, Palette::softText});

    // Two rows of five fit the narrowest screen; the list still scrolls
    // (after its intro) should a screen be too short for both rows.
    Entity* list = Kit::Group(*chrome.root, "List", Spot::Centre({0, -70}, {1500, 600}));
    auto* scroll = list->AddComponent<ScrollRect>();
    // The content is 2 * 230 + 50 + 40 = 550 units high, so both rows fit the 600-high list with
    // some margin.
    Entity* content = Kit::Group(*list, "Content", Spot::Centre({}, {1500, 2 * kCell.y + kGap.y + 40}));
    auto* contentRect = content->GetComponent<RectTransform>();
    scroll->content = contentRect;
    levels->scrollRect = scroll;

    // The intro: the levels rise into place and fade in while the list is
    // still locked; LevelSelection switches the animator off after it.
    auto* fade = content->AddComponent<CanvasGroup>();
    auto intro = std::make_shared<AnimatorController>();
    // One curve drives both effects, quick at first and then settling. At 0 s the content is 180
    // units low and invisible; at 0.45 s, v is 0.85, so it is 27 units low and 85% opaque; at 0.9
    // s it is in place and solid. The curve writes the same anchoredPosition that scrolling moves,
    // so the two must not run together.
    intro->AddState("Intro", 0.9f).AnimateFloat("Rise", {{0, 0}, {0.45f, 0.85f}, {0.9f, 1}},
                                                [contentRect, fade](Animator&, float v) {
                                                    contentRect->anchoredPosition = {0, -180 * (1 - v)};
                                                    fade->alpha = v;
                                                });
    auto* animator = list->AddComponent<Animator>();
    animator->SetController(intro);
    levels->animator = animator;
    // Level n must end up at index n - 1, because the tap handlers are attached by that index.
    for (int level = 1; level <= LevelSelection::kLevels; ++level)
        levels->Levels.push_back(LevelButton(*content, level, open));

    auto watch = MenuChrome::Panel(*chrome.root, "WatchAd", "UNLOCK LEVEL?", "Watch a short advert to open this level.",
                                   "Cancel", "NO THANKS", "Watch", "WATCH");
    // Both texts of this panel are written by the tap handler before it is shown.
    auto locked = MenuChrome::Panel(*chrome.root, "Locked", "LEVEL LOCKED", "", "OK", "OK");
    auto offline = MenuChrome::Panel(*chrome.root, "NoInternet", "NO INTERNET",
                                     "Connect to the internet and try again.", "OK", "OK", {}, {}, true);
    // LevelSelection receives these two panels but not the Locked one, which is opened and closed
    // only by the handlers in this function.
    levels->WatchAd = watch.root;
    levels->NoInternet = offline.root;

    watch.first->onClick.AddListener([click, w = watch.root] {
        click->Play();
        w->SetActive(false);
    });
    // Unlike NO THANKS, this handler does not hide the panel; it only starts the advert through
    // LevelSelection, which holds the panel as `WatchAd`.
    watch.second->onClick.AddListener([click, levels] {
        click->Play();
        levels->ShowRewardedAd();
    });
    locked.first->onClick.AddListener([click, l = locked.root] {
        click->Play();
        l->SetActive(false);
    });
    offline.first->onClick.AddListener([click, o = offline.root] {
        click->Play();
        o->SetActive(false);
    });

    // A tap on a closed level: the level right after the open ones is offered
    // for an advert; one further on says what opens it, so nobody watches an
    // advert that cannot open the level they tapped.
    for (int level = 1; level <= LevelSelection::kLevels; ++level) {
        // `watch` and `locked` are captured by value because these locals are gone by the time of
        // a tap; the entities they point to belong to the scene.
        levels->Levels[static_cast<std::size_t>(level - 1)]->onClick.AddListener(
            [levels, level, watch, locked] {
                // LevelSelected is told of every tap, including those on closed levels. The lines
                // after it only add the explanation for a closed one.
                levels->LevelSelected(level);
                // Level 1 counts as open whatever the stored number is, so it can never bring up a
                // panel.
                if (level <= levels->OpenLevels || level == 1) return;
                // With 3 levels open, a tap on level 4 asks "UNLOCK LEVEL 4?". A tap on level 6
                // says it is locked and to clear level 3 or unlock level 4 first.
                if (level == levels->OpenLevels + 1) {
                    watch.title->text = "UNLOCK LEVEL " + std::to_string(level) + "?";
                    watch.message->text = "Watch a short advert to open level " + std::to_string(level) + ".";
                    watch.root->SetActive(true);
                } else {
                    locked.title->text = "LEVEL " + std::to_string(level) + " IS LOCKED";
                    locked.message->text = "Clear level " + std::to_string(levels->OpenLevels) +
                                           " or unlock level " + std::to_string(levels->OpenLevels + 1) +
                                           " first.";
                    locked.root->SetActive(true);
                }
            });
    }

    // Created last so that it covers the list and the panels.
    levels->LoadScreen = &MenuLoader::Build(*chrome.root, "LoadScreen", "Gameplay", "LEVEL")->entity();
}

}  // namespace sky
