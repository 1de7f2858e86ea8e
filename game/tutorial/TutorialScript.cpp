/*
 * Runs the lessons as a chain of timers and flags. Start invokes the first by name after 3
 * seconds; each lesson sets its flag, shows its text, disables buttons and slows the clock. Its
 * End method undoes this and, up to the landing lesson, invokes the next after 2, 8 and 12
 * seconds. An End method returns at once unless its flag is set, so a call outside the lesson does
 * nothing. Update ends the speedometer lesson by timeout, and a blast cancels the pending steps
 * and destroys the component.
 */
#include "game/tutorial/TutorialScript.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace sky {
namespace {

// Almost still rather than stopped, so the message box still animates.
constexpr float kFrozen = 0.0000001f;
// Has to be measured in real time: at kFrozen, five real seconds are only 0.0000005 game seconds.
constexpr float kSpeedometerSeconds = 5;

void SetOn(Animator* a, bool on) {
    if (a) a->SetBool("On", on);
}

void SetInteractable(Button* b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

// Invoke and CancelInvoke name the steps by these strings, so a renamed step must change here, at
// its Invoke and in DestroyThis.
void TutorialScript::Awake() {
    RegisterInvokable("sliderTutorial", [this] { sliderTutorial(); });
    RegisterInvokable("SpeedometerTutorial", [this] { SpeedometerTutorial(); });
    RegisterInvokable("RightLeftTutorial", [this] { RightLeftTutorial(); });
    RegisterInvokable("LandingTutorial", [this] { LandingTutorial(); });
}

void TutorialScript::OnEnable() {
    if (blastEvent) blastId_ = blastEvent->AddListener([this](float d) { DestroyThis(d); });
}

// The listener captures `this`, so it must not outlive the component's active time. An id of -1
// means none is registered, and a second call then removes nothing.
void TutorialScript::OnDisable() {
    if (blastEvent && blastId_ >= 0) blastEvent->RemoveListener(blastId_);
    blastId_ = -1;
}

void TutorialScript::Start() {
    Invoke("sliderTutorial", 3);
    time_ = 0;
    landingTut = sliderTut = speedometerTut = timeCheck = rightLeftTut = false;
}

void TutorialScript::Update() {
    // Real time: the lesson holds the game clock almost still.
    if (timeCheck && Time::realtimeSinceStartup() >= static_cast<double>(time_) + kSpeedometerSeconds) {
        // Cleared first so the timeout fires once per lesson. If the player ended the lesson
        // early, this still runs later, and the End method returns at its flag check.
        timeCheck = false;
        EndSpeedometerTutorial();
    }
}

// Null when the message, its parent or the parent's animator is absent; SetOn accepts that, so the
// lessons run without a message box.
Animator* TutorialScript::BoxAnimator() const {
    Entity* box = tutorialMessage ? tutorialMessage->entity().parent() : nullptr;
    return box ? box->GetComponent<Animator>() : nullptr;
}

void TutorialScript::OpenTutorialMessage() {
    // The box is switched on before its flag is set, since EndTutorialMessage may have left it
    // inactive.
    if (Entity* box = tutorialMessage ? tutorialMessage->entity().parent() : nullptr) box->SetActive(true);
    SetOn(BoxAnimator(), true);
}

void TutorialScript::CloseTutorialMessage() { SetOn(BoxAnimator(), false); }

void TutorialScript::EndTutorialMessage() {
    if (Entity* box = tutorialMessage ? tutorialMessage->entity().parent() : nullptr) box->SetActive(false);
}

void TutorialScript::Say(const char* message) {
    if (tutorialMessage) tutorialMessage->text = message;
    OpenTutorialMessage();
}

void TutorialScript::Buttons(bool pause, bool landing) {
    SetInteractable(pauseButton, pause);
    SetInteractable(landingButton, landing);
}

void TutorialScript::Freeze() { Time::timeScale = kFrozen; }
void TutorialScript::Thaw() { Time::timeScale = 1; }

void TutorialScript::sliderTutorial() {
    sliderTut = true;
    Say("Use the slider to increase/decrease speed");
    if (sliderAnim) sliderAnim->SetActive(true);
    Buttons(false, false);
    Freeze();
}

void TutorialScript::EndSliderTutorial() {
    if (!sliderTut) return;
    sliderTut = false;
    Thaw();
    if (sliderAnim) sliderAnim->SetActive(false);
    Buttons(true, true);
    Invoke("SpeedometerTutorial", 2);
    CloseTutorialMessage();
}

void TutorialScript::SpeedometerTutorial() {
    speedometerTut = true;
    Say("Once the speedometer turns green, pull the joystick down to take off");
    SetOn(speedometerAnim, true);
    Buttons(false, false);
    timeCheck = true;
    // Start of the timeout checked in Update: a lesson begun at 40 s of real time runs out at 45
    // s.
    time_ = static_cast<float>(Time::realtimeSinceStartup());
    Freeze();
}

void TutorialScript::EndSpeedometerTutorial() {
    if (!speedometerTut) return;
    speedometerTut = false;
    CloseTutorialMessage();
    SetOn(speedometerAnim, false);
    Buttons(true, true);
    Invoke("RightLeftTutorial", 8);
    Thaw();
}

void TutorialScript::RightLeftTutorial() {
    rightLeftTut = true;
    Say("Use right left buttons for steady rotation of the plane");
    SetOn(rightAnim, true);
    SetOn(leftAnim, true);
    Buttons(false, false);
    Freeze();
}

void TutorialScript::EndRightLeftTutorial() {
    if (!rightLeftTut) return;
    rightLeftTut = false;
    CloseTutorialMessage();
    SetOn(rightAnim, false);
    SetOn(leftAnim, false);
    Buttons(true, true);
    Invoke("LandingTutorial", 12);
    Thaw();
}

void TutorialScript::LandingTutorial() {
    landingTut = true;
    Say("Slow down your plane and use the land button for landing");
    SetOn(landAnim, true);
    // Only the pause button is disabled, because the landing button is the control this lesson
    // asks for.
    SetInteractable(pauseButton, false);
    Freeze();
}

void TutorialScript::StoppingTutorial() {
    // Shares its flag with LandingTutorial, so EndLandingTutorial ends either lesson. No step in
    // the chain invokes this one; it takes a direct call.
    landingTut = true;
    Say("Once on the ground reduce your speed to zero and use land button to apply brakes");
    SetOn(landAnim, true);
    SetInteractable(pauseButton, false);
    Freeze();
}

void TutorialScript::EndLandingTutorial() {
    if (!landingTut) return;
    landingTut = false;
    OpenTutorialMessage();
    CloseTutorialMessage();
    SetOn(landAnim, false);
    SetInteractable(pauseButton, true);
    Thaw();
}

void TutorialScript::DestroyThis(float) {
    // A lesson on screen stays there; only the ones still to come are dropped.
    for (const char* step : {"sliderTutorial", "SpeedometerTutorial", "RightLeftTutorial", "LandingTutorial"})
        CancelInvoke(step);
    Destroy(this);
}

}  // namespace sky
