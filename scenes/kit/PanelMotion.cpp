/*
 * Builds the animator state machine that fades and slides panels, and fits panels with it. Make
 * describes the states and their curves, which write through SetAlpha and SetDrop; Controller
 * builds it once; Attach puts a panel in its hidden look and adds an animator running the shared
 * controller. Whoever owns the panel then sets the bools.
 */
#include "scenes/kit/PanelMotion.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace sky {
namespace {

void SetAlpha(Animator& a, float alpha) {
    if (auto* group = a.GetComponent<CanvasGroup>()) group->alpha = alpha;
}

// Stretched panels sit at their parent's middle, so the slide is the whole offset.
void SetDrop(Animator& a, float y) {
    if (auto* rect = a.GetComponent<RectTransform>()) rect->anchoredPosition = {0, y};
}

std::shared_ptr<AnimatorController> Make() {
    using C = AnimatorController;
    auto c = std::make_shared<C>();
    c->AddBool("On").AddBool("isOpen");
    const float drop = -PanelMotion::kSlide;
    // A single key holds the value still: alpha 0 and 60 units below place, matching the first
    // keys of "Open", so opening starts without a jump.
    C::State& hidden = c->AddState("Hidden", 0.1f);
    hidden.AnimateFloat("alpha", {{0, 0}}, SetAlpha).AnimateFloat("drop", {{0, drop}}, SetDrop);
    C::State& open = c->AddState("Open", PanelMotion::kOpenSeconds);
    open.AnimateFloat("alpha", {{0, 0}, {PanelMotion::kOpenSeconds, 1}}, SetAlpha)
        .AnimateFloat("drop", {{0, drop}, {PanelMotion::kOpenSeconds, 0}}, SetDrop);
    C::State& closed = c->AddState("Closed", PanelMotion::kCloseSeconds);
    closed.AnimateFloat("alpha", {{0, 1}, {PanelMotion::kCloseSeconds, 0}}, SetAlpha)
        .AnimateFloat("drop", {{0, 0}, {PanelMotion::kCloseSeconds, drop}}, SetDrop);
    // Two separate transitions mean either bool is enough to open, from both resting states.
    for (const char* from : {"Hidden", "Closed"}) {
        c->AddTransition(from, "Open").WhenBool("On", true);
        c->AddTransition(from, "Open").WhenBool("isOpen", true);
    }
    // Two conditions on one transition must both hold. If "On" drops while "isOpen" is still true,
    // the panel stays open.
    c->AddTransition("Open", "Closed").WhenBool("On", false).WhenBool("isOpen", false);
    return c;
}

}  // namespace

std::shared_ptr<AnimatorController> PanelMotion::Controller() {
    static const std::shared_ptr<AnimatorController> shared = Make();
    return shared;
}

Animator* PanelMotion::Attach(Entity& panel) {
    auto* group = panel.GetComponent<CanvasGroup>();
    if (!group) group = panel.AddComponent<CanvasGroup>();
    group->alpha = 0;
    // The curves animate just alpha and drop, so these two flags stay off until the panel's own
    // component turns them on. Call Attach once per panel, since it adds an animator at every
    // call.
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* animator = panel.AddComponent<Animator>(Controller());
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    // A panel hidden with its screen (a parent switched off) comes back as it was.
    animator->keepStateOnDisable = true;
    return animator;
}

}  // namespace sky
