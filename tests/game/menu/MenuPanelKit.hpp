/*
 * Builds animated panels for the menu tests and keeps pointers to their parts, so a test can ask
 * whether a panel is open or takes input.
 */
#pragma once
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/menu/Menu.hpp"
#include "game/menu/Menu1.hpp"
#include "scenes/kit/PanelMotion.hpp"

namespace sky::test {

// A panel as the flow's screens build it: the kit's motion with both panel components.
struct TestPanel {
    Entity* entity = nullptr;
    Menu* menu = nullptr;
    Menu1* menu1 = nullptr;
    CanvasGroup* group = nullptr;
    Animator* animator = nullptr;

    // Both flags are required; either one alone does not count as taking input.
    bool takesInput() const { return group->interactable && group->blocksRaycasts; }
    bool open() const { return animator->IsInState("Open"); }
};

inline TestPanel MakePanel(const std::string& name, Entity* parent = nullptr) {
    TestPanel p;
    p.entity = Entity::Create(name, parent);
    p.entity->AddComponent<RectTransform>();
    p.animator = PanelMotion::Attach(*p.entity);
    p.menu = p.entity->AddComponent<Menu>();
    p.menu1 = p.entity->AddComponent<Menu1>();
    // Looked up last, because no line here adds a CanvasGroup: it relies on the calls above to
    // have done so.
    p.group = p.entity->GetComponent<CanvasGroup>();
    return p;
}

}  // namespace sky::test
