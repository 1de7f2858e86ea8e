#include "game/menu/Menu.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace sky {

void Menu::Awake() {
    myAnim = GetComponent<Animator>();
    canvas = GetComponent<CanvasGroup>();
}

void Menu::Open() {
    if (myAnim) myAnim->SetBool("On", true);
    if (canvas) {
        canvas->blocksRaycasts = true;
        canvas->interactable = true;
    } else {
        entity().SetActive(true);
    }
}

void Menu::Close() {
    if (myAnim) myAnim->SetBool("On", false);
    if (canvas) {
        canvas->blocksRaycasts = false;
        canvas->interactable = false;
    } else {
        entity().SetActive(false);
    }
}

}  // namespace sky
