#include "game/menu/Menu.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace sky {

void Menu::Awake() { TakeParts(); }

// A panel built hidden has not woken yet when a button first opens it; it
// takes its parts then, or an opened panel would skip its animation.
void Menu::TakeParts() {
    if (took_) return;
    took_ = true;
    myAnim = GetComponent<Animator>();
    canvas = GetComponent<CanvasGroup>();
}

void Menu::Open() {
    TakeParts();
    if (myAnim) myAnim->SetBool("On", true);
    if (canvas) {
        canvas->blocksRaycasts = true;
        canvas->interactable = true;
    } else {
        entity().SetActive(true);
    }
}

void Menu::Close() {
    TakeParts();
    if (myAnim) myAnim->SetBool("On", false);
    if (canvas) {
        canvas->blocksRaycasts = false;
        canvas->interactable = false;
    } else {
        entity().SetActive(false);
    }
}

}  // namespace sky
