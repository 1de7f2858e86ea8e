#include "services/RatePrompt.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace sky {
namespace {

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

RectTransform* Place(Entity& e, Vector2 at, Vector2 size) {
    auto* r = e.AddComponent<RectTransform>();
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return r;
}

Text* Label(Entity& parent, const char* name, const std::string& text, int size, Vector2 at, Vector2 box) {
    Entity* e = Entity::Create(name, &parent);
    Place(*e, at, box);
    auto* t = e->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(Entity& parent, const char* name, const std::string& caption, Vector2 at, Color color) {
    Entity* e = Entity::Create(name, &parent);
    Place(*e, at, {260, 100});
    auto* img = e->AddComponent<Image>();
    img->shape = SpriteShape::RoundedRectangle;
    img->cornerRadius = 24;
    img->color = color;
    Label(*e, "Label", caption, 38, {0, 0}, {260, 100})->bold = true;
    return e->AddComponent<Button>();
}

// A dialog over everything else; the dimmed backdrop takes the taps meant for
// the panels beneath it until the player answers.
Entity* BuildPanel() {
    Entity* root = Entity::Create("RatePrompt");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortOrder = 900;

    Entity* dim = Entity::Create("Dim", root);
    dim->AddComponent<RectTransform>()->StretchToParent();
    dim->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);

    Entity* box = Entity::Create("Panel", root);
    Place(*box, {0, 0}, {820, 460});
    auto* face = box->AddComponent<Image>();
    face->shape = SpriteShape::RoundedRectangle;
    face->cornerRadius = 36;
    face->color = Color(0.1f, 0.16f, 0.24f, 0.96f);

    Label(*box, "Title", "Enjoying the flight?", 56, {0, 130}, {760, 90})->bold = true;
    Label(*box, "Message", "If you like Skyhop, a rating helps a lot.", 36, {0, 30}, {760, 80});
    MakeButton(*box, "Rate", "RATE", {-170, -130}, Color(0.2f, 0.65f, 0.3f, 1))->onClick.AddListener([] {
        RatePrompt::Rate();
    });
    MakeButton(*box, "Later", "LATER", {170, -130}, Color(0.35f, 0.4f, 0.48f, 1))->onClick.AddListener([] {
        RatePrompt::Later();
    });
    return root;
}

void Close() {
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
    const int requests = store->GetInt(kRequestsKey, 0) + 1;
    store->SetInt(kRequestsKey, requests);
    if (store->GetInt(kRatedKey, 0) != 0) return false;
    if (store->GetInt(kEventsKey, 0) < minEvents) return false;
    if (isShowing()) return false;
    if (requests - store->GetInt(kLastShownKey, 0) < showEvery) return false;
    if (!Engine::TryCurrent()) return false;
    store->SetInt(kLastShownKey, requests);
    gPanel = BuildPanel();
    Log::Info("rate prompt: shown (request {})", requests);
    return true;
}

void RatePrompt::Rate() {
    if (SettingsStore* store = Store()) store->SetInt(kRatedKey, 1);
    Log::Info("rate prompt: the player chose to rate the game");
    Close();
}

void RatePrompt::Later() { Close(); }

Entity* RatePrompt::panel() {
    Entity* p = gPanel.get();
    return p && !p->destroyRequested() ? p : nullptr;
}

}  // namespace sky
