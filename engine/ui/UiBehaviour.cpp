/*
 * Looks up a widget's rectangle and canvas through the layout helpers, and bumps their generation
 * count when a widget is made or destroyed.
 */
#include "engine/ui/UiBehaviour.hpp"

#include "engine/core/Entity.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/detail/UiLayout.hpp"

namespace sky {

UiBehaviour::UiBehaviour() { detail::BumpGeneration(); }
UiBehaviour::~UiBehaviour() { detail::BumpGeneration(); }

RectTransform* UiBehaviour::rectTransform() const { return detail::FindRectTransform(entity()); }

Canvas* UiBehaviour::canvas() const {
    // Starts at the own entity, so a canvas there wins over one higher up.
    for (const Entity* e = &entity(); e; e = e->parent())
        if (Canvas* c = detail::NodeOf(*e).canvas) return c;
    return nullptr;
}

}  // namespace sky
