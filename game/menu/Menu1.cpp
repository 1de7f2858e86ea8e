/*
 * Sets the animator's "isOpen" flag on request and each frame copies the animator's state into the
 * canvas group, so input follows the animation, not the request. The static functions switch
 * panels by rewriting the caller's current-panel pointer through its reference.
 */
#include "game/menu/Menu1.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Entity.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace sky {

void Menu1::Awake() { TakeParts(); }

// Opened before it first woke (built hidden, or opened by another component's
// Start): take the parts now rather than lose the request.
void Menu1::TakeParts() {
    if (took_) return;
    took_ = true;
    _animator = GetComponent<Animator>();
    _canvasGroup = GetComponent<CanvasGroup>();
}

bool Menu1::isOpen() const { return _animator && _animator->GetBool("isOpen"); }

void Menu1::SetIsOpen(bool open) {
    TakeParts();
    if (_animator) _animator->SetBool("isOpen", open);
}

void Menu1::ShowMenu(Menu1*& current, Menu1* menu) {
    if (!current) return;
    // A null menu closes the current panel and leaves none. Passing the current panel again closes
    // and reopens it, so it ends open.
    current->SetIsOpen(false);
    current = menu;
    if (current) current->SetIsOpen(true);
}

void Menu1::Showothermenu(Menu1*& current, Menu1* menu) {
    if (!current) return;
    current = menu;
    if (current) current->SetIsOpen(true);
}

void Menu1::Update() {
    if (!_canvasGroup || !_animator) return;
    const bool open = _animator->IsInState("Open");
    _canvasGroup->interactable = open;
    _canvasGroup->blocksRaycasts = open;
}

std::string Menu1::DebugInfo() const {
    if (!_animator) return "no animator";
    return (isOpen() ? "isOpen, " : "closed, ") + _animator->GetCurrentStateName();
}

}  // namespace sky
