#pragma once
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "game/level/Inst.hpp"

namespace sky {

class Image;
class Text;

// The in-level message box for tower instructions: a label on a background
// that fades in, stays and fades out.
class ControlTower : public Component {
public:
    static inline ControlTower* Instance = nullptr;  // set at Start
    static inline const ClassState classState{"ControlTower", Instance};

    Text* text = nullptr;        // its parent entity carries the background image
    std::vector<Inst> instText;  // the level's scripted list, in playing order
    Image* bgImage = nullptr;    // taken at Start from text's parent

    // Stops every routine on the tower, then plays the scripted list from the top.
    void SartShowInst();
    // One instruction: wait `time`, show `inst` for 5 s, fade out over 1 s.
    // Callers start it on the tower: tower->StartCoroutine(tower->ShowInst(...)).
    Routine ShowInst(std::string inst, float time);
    // Starts ShowInst on the tower itself.
    void ShowInstruction(std::string inst, float time);
    Routine ShowText();  // fade-in over 1 s
    Routine HideText();  // fade-out over 1 s

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ControlTower"; }

private:
    Routine ShowInstructions();
    void SetAlphas(float a);
};

}  // namespace sky
