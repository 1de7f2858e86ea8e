#include "engine/ui/OverlayLabel.hpp"

#include "engine/core/Engine.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/EventSystem.hpp"

namespace sky {

Rect OverlayLabel::Item::ScreenRect() const {
    return Rect(rect.x, static_cast<float>(Screen::height()) - rect.y - rect.height, rect.width, rect.height);
}

void OverlayLabel::Draw(Rect rect, std::string text, OverlayStyle style) {
    // Labels live with the engine's event system, which empties the list at
    // the start of every frame.
    if (!Engine::TryCurrent()) return;
    EventSystem::Current().overlayItems().push_back({rect, std::move(text), style});
}

const std::vector<OverlayLabel::Item>& OverlayLabel::Items() {
    static const std::vector<Item> none;
    Engine* engine = Engine::TryCurrent();
    EventSystem* es = engine ? engine->FindSystem<EventSystem>() : nullptr;
    return es ? es->overlayItems() : none;
}

}  // namespace sky
