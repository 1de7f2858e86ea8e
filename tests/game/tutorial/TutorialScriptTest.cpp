#include "game/tutorial/TutorialScript.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

constexpr float kFrozen = 0.0000001f;

Animator* Highlight(Entity* e) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle");
    c->AddBool("On");
    auto* a = e->AddComponent<Animator>();
    a->SetController(c);
    return a;
}

// The first flight's lesson set-up: the message box with its animator, the
// slider hint, the four highlights and the two buttons.
struct Lessons {
    TutorialScript* tut = nullptr;
    Entity* box = nullptr;
    Text* message = nullptr;
    Button* pause = nullptr;
    Button* landing = nullptr;

    explicit Lessons(TestWorld& w) {
        w.engine().BeginBatch();
        Entity* root = w.Create("Mission");
        box = w.Create("Lesson", root);
        Highlight(box);
        message = w.Create("Message", box)->AddComponent<Text>();
        box->SetActive(false);
        tut = root->AddComponent<TutorialScript>();
        tut->tutorialMessage = message;
        tut->sliderAnim = w.Create("SliderHint", root);
        tut->sliderAnim->SetActive(false);
        tut->speedometerAnim = Highlight(w.Create("Speed", root));
        tut->rightAnim = Highlight(w.Create("Right", root));
        tut->leftAnim = Highlight(w.Create("Left", root));
        tut->landAnim = Highlight(w.Create("Land", root));
        pause = w.Create("Pause", root)->AddComponent<Button>();
        landing = w.Create("Gear", root)->AddComponent<Button>();
        tut->pauseButton = pause;
        tut->landingButton = landing;
        tut->blastEvent = &AirplaneControl::blastEvent;
        w.engine().EndBatch();
        w.Frame();
    }
    bool BoxOn() const { return box->activeSelf() && box->GetComponent<Animator>()->GetBool("On"); }
};

TEST(TutorialScriptTest, FiveLessons_EachHoldsTheGameUntilItsControlIsUsed) {
    TestWorld w;
    Lessons l(w);
    // Each lesson holds game time all but still, so the waits into a lesson
    // end with a few frames rather than game seconds.
    w.GameSeconds(2.9);
    EXPECT_FALSE(l.tut->sliderTut);
    w.Frames(12);

    // 1: the slider. A turn button pressed now changes nothing.
    EXPECT_TRUE(l.tut->sliderTut);
    EXPECT_EQ(l.message->text, "Use the slider to increase/decrease speed");
    EXPECT_TRUE(l.BoxOn());
    EXPECT_TRUE(l.tut->sliderAnim->activeSelf());
    EXPECT_FALSE(l.pause->interactable);
    EXPECT_FALSE(l.landing->interactable);
    EXPECT_FLOAT_EQ(Time::timeScale, kFrozen);
    l.tut->EndRightLeftTutorial();
    l.tut->EndLandingTutorial();
    EXPECT_TRUE(l.tut->sliderTut);
    EXPECT_FLOAT_EQ(Time::timeScale, kFrozen);
    l.tut->EndSliderTutorial();
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(l.tut->sliderAnim->activeSelf());
    EXPECT_TRUE(l.pause->interactable);
    EXPECT_FALSE(l.box->GetComponent<Animator>()->GetBool("On"));
    EXPECT_TRUE(l.box->activeSelf());  // closed, not hidden

    // 2: the speedometer, 2 s later; it ends on five seconds of real time
    // though the game clock stands all but still.
    w.GameSeconds(1.9);
    EXPECT_FALSE(l.tut->speedometerTut);
    w.Frames(12);
    EXPECT_TRUE(l.tut->speedometerTut);
    EXPECT_EQ(l.message->text, "Once the speedometer turns green, pull the joystick down to take off");
    EXPECT_TRUE(l.tut->speedometerAnim->GetBool("On"));
    w.RealSeconds(4.9);
    EXPECT_TRUE(l.tut->speedometerTut);
    w.RealSeconds(0.2);
    EXPECT_FALSE(l.tut->speedometerTut);
    EXPECT_FALSE(l.tut->speedometerAnim->GetBool("On"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1);

    // 3: the turn buttons, 8 s later.
    w.GameSeconds(7.7);  // the last real-time frames ran a little game time already
    EXPECT_FALSE(l.tut->rightLeftTut);
    w.Frames(12);
    EXPECT_TRUE(l.tut->rightLeftTut);
    EXPECT_TRUE(l.tut->rightAnim->GetBool("On"));
    EXPECT_TRUE(l.tut->leftAnim->GetBool("On"));
    l.tut->EndRightLeftTutorial();
    EXPECT_FALSE(l.tut->leftAnim->GetBool("On"));

    // 4: landing, 12 s later; the landing button stays usable.
    w.GameSeconds(11.9);
    EXPECT_FALSE(l.tut->landingTut);
    w.Frames(12);
    EXPECT_TRUE(l.tut->landingTut);
    EXPECT_EQ(l.message->text, "Slow down your plane and use the land button for landing");
    EXPECT_FALSE(l.pause->interactable);
    EXPECT_TRUE(l.landing->interactable);
    l.tut->EndLandingTutorial();
    EXPECT_FALSE(l.tut->landingTut);
    EXPECT_TRUE(l.pause->interactable);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    // A second press ends nothing more.
    Time::timeScale = 0.5f;
    l.tut->EndLandingTutorial();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    Time::timeScale = 1;

    // 5: braking, when the airport asks for it.
    l.tut->StoppingTutorial();
    EXPECT_EQ(l.message->text, "Once on the ground reduce your speed to zero and use land button to apply brakes");
    EXPECT_TRUE(l.tut->landingTut);
    EXPECT_TRUE(l.landing->interactable);
    EXPECT_FLOAT_EQ(Time::timeScale, kFrozen);
    l.tut->EndLandingTutorial();
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST(TutorialScriptTest, Blast_CancelsTheLessonsStillToComeAndRemovesTheTutorial) {
    TestWorld w;
    Lessons l(w);
    w.GameSeconds(2.9);
    w.Frames(12);
    l.tut->EndSliderTutorial();
    w.GameSeconds(1.9);
    w.Frames(12);
    w.RealSeconds(5.2);  // lesson 2 over: lesson 3 is 8 s away
    ASSERT_FALSE(l.tut->speedometerTut);
    Handle<TutorialScript> alive(l.tut);
    AirplaneControl::blastEvent.Invoke(3);
    w.Frame();
    EXPECT_FALSE(alive.alive());
    EXPECT_EQ(AirplaneControl::blastEvent.listenerCount(), 0);
    w.GameSeconds(30);
    EXPECT_EQ(l.message->text, "Once the speedometer turns green, pull the joystick down to take off");
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST(TutorialScriptTest, Blast_LeavesALessonOnScreenStanding) {
    TestWorld w;
    Lessons l(w);
    w.GameSeconds(2.9);
    w.Frames(12);
    ASSERT_TRUE(l.tut->sliderTut);
    AirplaneControl::blastEvent.Invoke(0);
    w.Frame();
    EXPECT_TRUE(l.BoxOn());
    EXPECT_EQ(l.message->text, "Use the slider to increase/decrease speed");
}

}  // namespace
}  // namespace sky::test
