#pragma once
#include "engine/core/Component.hpp"

namespace sky {

class Animator;
class CanvasGroup;

// A panel of the scene-per-level flow that opens and closes through its
// animator's "On" flag; with a canvas group it stays in place and only stops
// taking input, without one it is hidden.
class Menu final : public Component {
public:
    Animator* myAnim = nullptr;
    CanvasGroup* canvas = nullptr;

    void Awake() override;
    void Open();
    void Close();

    std::string TypeName() const override { return "Menu"; }

private:
    void TakeParts();
    bool took_ = false;
};

}  // namespace sky
