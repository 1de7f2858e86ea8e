/*
 * Decides when to ask the player for a rating, and builds and closes the panel that asks.
 * CountEvent and Show keep their counts in the settings store, and Show runs through its
 * conditions before it builds anything. The open panel is tracked by one file-level handle, which
 * panel() reads and Close clears. Both buttons lead back to the public Rate and Later, so scripts
 * and taps take the same path.
 */
#include "services/RatePrompt.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "scenes/kit/Kit.hpp"

namespace sky {
namespace {

// A handle and not a raw pointer, since the panel can be destroyed by something other than Close.
Handle<Entity> gPanel;

SettingsStore* Store() {
    SettingsStore* store = SettingsStore::TryActive();
    if (!store) {
        static bool warned = false;
        if (!warned) Log::Warning("rate prompt: no store is active; nothing is counted or shown");
        warned = true;
    }
    return store;
}

sky::Button* Choice(Entity& parent, const char* name, const char* caption, Vector2 at, Color color) {
    ButtonDef d;
    d.name = name;
    d.caption = caption;
    d.spot = Spot::Centre(at, {260, 100});
    d.paint = {SpriteShape::RoundedRectangle, color, 24, true};
    d.label.spot = Spot::Centre({}, {260, 100});
    d.label.size = TypeScale::message;
    return Kit::Button(parent, d);
}

// A dialog over everything else; the dimmed backdrop takes the taps meant for
// the panels beneath it until the player answers.
Entity* BuildPanel() {
    Canvas* layer = Kit::Layer(nullptr, "RatePrompt", 900);
    PopupDef d;
    d.backdropName = "Dim";
    d.dim = Palette::dialogDim;
    d.cardName = "Panel";
    d.cardSize = {820, 460};
    d.card = {SpriteShape::RoundedRectangle, Palette::dialogCard, 36, true};
    d.hidden = false;
    Entity* box = Kit::MakePopup(layer->entity(), d).card;

    Kit::Label(*box, {"Title", "Enjoying the flight?", Spot::Centre({0, 130}, {760, 90}), TypeScale::dialogTitle,
                      TextAnchor::MiddleCenter, true, Palette::text});
    Kit::Label(*box, {"Message", "If you like Skyhop, a rating helps a lot.", Spot::Centre({0, 30}, {760, 80}),
                      TypeScale::count, TextAnchor::MiddleCenter, false, Palette::text});
    // The listeners capture nothing and call static functions, so they hold no pointer into the
    // panel that they close.
    Choice(*box, "Rate", "RATE", {-170, -130}, Palette::yes)->onClick.AddListener([] { RatePrompt::Rate(); });
    Choice(*box, "Later", "LATER", {170, -130}, Palette::no)->onClick.AddListener([] { RatePrompt::Later(); });
    return &layer->entity();
}

void Close() {
    // Does nothing when no panel is open, so Rate and Later may be called at any time.
    if (Entity* p = gPanel.get()) Destroy(p);
    gPanel = {};
}

}  // namespace

void RatePrompt::CountEvent() {
    if (SettingsStore* store = Store()) store->SetInt(kEventsKey, store->GetInt(kEventsKey, 0) + 1);
}

bool RatePrompt::Show() {
    SettingsStore* store = Store();
    if (!store) return false;
    // The request is counted before the checks, so refused requests also move the spacing forward.
    const int requests = store->GetInt(kRequestsKey, 0) + 1;
    store->SetInt(kRequestsKey, requests);
    if (store->GetInt(kRatedKey, 0) != 0) return false;
    if (store->GetInt(kEventsKey, 0) < minEvents) return false;
    if (isShowing()) return false;
    // With showEvery at 3 and nothing shown yet, requests 1 and 2 are refused and 3 can show; the
    // next chance is 6. If events were still short until request 5, the panel shows at 5 and then
    // not before 8.
    if (requests - store->GetInt(kLastShownKey, 0) < showEvery) return false;
    // Tested before kLastShownKey is written, so a request made without an engine does not use up
    // the turn.
    if (!Engine::TryCurrent()) return false;
    store->SetInt(kLastShownKey, requests);
    gPanel = BuildPanel();
    Log::Info("rate prompt: shown (request {})", requests);
    return true;
}

void RatePrompt::Rate() {
    // Without a store the panel still closes, but the choice is not remembered.
    if (SettingsStore* store = Store()) store->SetInt(kRatedKey, 1);
    Log::Info("rate prompt: the player chose to rate the game");
    Close();
}

// Nothing is stored for this answer; the spacing recorded when the panel was shown decides when it
// may return.
void RatePrompt::Later() { Close(); }

Entity* RatePrompt::panel() {
    Entity* p = gPanel.get();
    // A panel already asked to be destroyed can still be reachable through the handle, so it is
    // treated as closed.
    return p && !p->destroyRequested() ? p : nullptr;
}

}  // namespace sky
