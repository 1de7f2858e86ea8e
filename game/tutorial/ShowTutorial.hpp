#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

// A one-time hint: shown until the player dismisses it, and never again
// after that (the dismissal is stored under the hint's own key).
class ShowTutorial : public Component {
public:
    Entity* Tutorial = nullptr;  // optional
    std::string TutorialName;    // the store key
    int value = 0;               // 1: dismissed

    void TutorialClicked();

    void Start() override;
    std::string TypeName() const override { return "ShowTutorial"; }
};

}  // namespace sky
