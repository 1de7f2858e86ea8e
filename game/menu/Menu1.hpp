#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Animator;
class CanvasGroup;

// A panel whose animation decides when it takes input: it is interactable and
// blocks taps exactly while its animator is in the state "Open". Opening and
// closing only set the animator's "isOpen" flag; the animation does the rest.
class Menu1 final : public Component {
public:
    Animator* _animator = nullptr;
    CanvasGroup* _canvasGroup = nullptr;

    bool isOpen() const;
    void SetIsOpen(bool open);

    // The panel operations both menus of the flow share. With no current
    // panel nothing happens (a screen that has not started its menus yet).
    // Closes the current panel and opens `menu` in its place.
    static void ShowMenu(Menu1*& current, Menu1* menu);
    // Opens `menu` as the current panel and leaves the previous one open under it.
    static void Showothermenu(Menu1*& current, Menu1* menu);

    void Awake() override;
    void Update() override;

    std::string TypeName() const override { return "Menu1"; }
    std::string DebugInfo() const override;

private:
    void TakeParts();
    bool took_ = false;
};

}  // namespace sky
