#pragma once
#include "engine/core/Component.hpp"
#include "engine/ui/Signal.hpp"

namespace sky {

class Animator;
class Button;
class Text;

// The first training flight's five lessons: the throttle, the speedometer
// and take-off, the turn buttons, landing and braking. Each lesson holds the
// game almost still with its message up and its control highlighted until
// the player uses that control (the speedometer lesson times out after five
// real seconds); the next comes on a fixed delay.
class TutorialScript : public Component {
public:
    Button* pauseButton = nullptr;
    Button* landingButton = nullptr;
    Text* tutorialMessage = nullptr;   // its parent is the message box, animator bool "On"
    Entity* sliderAnim = nullptr;
    Animator* speedometerAnim = nullptr;
    Animator* rightAnim = nullptr;
    Animator* leftAnim = nullptr;
    Animator* landAnim = nullptr;
    // The aircraft's blast event, handed in by the builder (the plane's
    // folder sits above this one); a blast ends the lessons.
    Signal<float>* blastEvent = nullptr;

    bool sliderTut = false;
    bool speedometerTut = false;
    bool rightLeftTut = false;
    bool landingTut = false;
    bool timeCheck = false;
    float time_ = 0;  // real time when the speedometer lesson began

    void sliderTutorial();
    void EndSliderTutorial();
    void SpeedometerTutorial();
    void EndSpeedometerTutorial();
    void RightLeftTutorial();
    void EndRightLeftTutorial();
    void LandingTutorial();
    void StoppingTutorial();
    void EndLandingTutorial();
    void OpenTutorialMessage();
    void CloseTutorialMessage();
    void EndTutorialMessage();
    void DestroyThis(float dummy);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "TutorialScript"; }

private:
    void Say(const char* message);
    void Buttons(bool pause, bool landing);
    void Freeze();
    void Thaw();
    Animator* BoxAnimator() const;

    int blastId_ = -1;
};

}  // namespace sky
