/*
 * Checks how game time and real time drive fixed steps, coroutine waits and calls by name, and
 * what ends those waits and calls early. The tests build a TestWorld, start routines on a
 * component, let a set number of frames or seconds pass, and then read the counters and flags the
 * routines left behind. A routine belongs to the component that started it: deactivating or
 * destroying the entity ends it, disabling the component does not. A routineCount() of 0 shows
 * that nothing was left running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

// Counts what a few routines see, for the timing checks.
class Waiter : public Component {
public:
    int frames = 0;
    bool gameDone = false;
    bool realDone = false;
    // -1 stands for not finished. Both stamps read the real clock, even the one for the game wait,
    // so a test can see how far the time scale stretched or shortened that wait.
    double gameDoneAt = -1;
    double realDoneAt = -1;

    // Never finishes by itself, so frames keeps growing by one per frame until something stops the
    // routine.
    Routine CountFrames() {
        for (;;) {
            co_await Wait::NextFrame();
            ++frames;
        }
    }
    Routine GameWait(double s) {
        co_await Wait::Seconds(s);
        gameDone = true;
        gameDoneAt = Time::realtimeSinceStartup();
    }
    Routine RealWait(double s) {
        co_await Wait::Realtime(s);
        realDone = true;
        realDoneAt = Time::realtimeSinceStartup();
    }
};

class Counter : public Component {
public:
    int fixed = 0;
    int calls = 0;
    // Invoke finds its target by this string, not by a method name. The lambda holds this, so a
    // pending call must not outlive the component.
    Counter() { RegisterInvokable("Tick", [this] { ++calls; }); }
    void FixedUpdate() override { ++fixed; }
};

}  // namespace

TEST(Time_Scale, FixedStepsFollowScaledTime) {
    struct Case {
        float scale;
        double realSeconds;
        int minSteps, maxSteps;
    };
    // A fixed step is 0.02 s of game time, so 1 real second makes 50 steps at scale 1, 25 at 0.5
    // and 250 at 5, where one step of slack allows for rounding. At 0.0000001, 10 s come to a
    // millionth of a second, too little for any step.
    for (Case c : {Case{1, 1.0, 50, 50}, Case{0, 10.0, 0, 0}, Case{0.0000001f, 10.0, 0, 0}, Case{5, 1.0, 249, 250},
                   Case{0.5f, 1.0, 25, 25}}) {
        TestWorld world;
        auto* counter = world.Create("c")->AddComponent<Counter>();
        world.Frame();
        // Leaves out whatever the warm-up frame did, so only steps from the measured stretch
        // count.
        counter->fixed = 0;
        Time::timeScale = c.scale;
        world.RealSeconds(c.realSeconds);
        EXPECT_GE(counter->fixed, c.minSteps) << "scale " << c.scale;
        EXPECT_LE(counter->fixed, c.maxSteps) << "scale " << c.scale;
    }
}

TEST(Time_Scale, DeltaTimeInsideFixedStepIsTheStepAndIsCappedOtherwise) {
    TestWorld world;
    struct Probe : Component {
        float fixedSeen = 0, frameSeen = 0;
        void FixedUpdate() override { fixedSeen = Time::deltaTime; }
        void Update() override { frameSeen = Time::deltaTime; }
    };
    auto* p = world.Create("p")->AddComponent<Probe>();
    world.Frame(1.0);  // a long stall
    // Inside FixedUpdate deltaTime reads as the step length, and by Update it is the frame's own
    // value again. That value is cut to maximumDeltaTime, while the unscaled delta keeps the full
    // second of the stall.
    EXPECT_FLOAT_EQ(p->fixedSeen, 0.02f);
    EXPECT_FLOAT_EQ(p->frameSeen, Time::maximumDeltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f);
}

TEST(Routine_Waits, GameTimeWaitsStretchWithTheScaleRealTimeWaitsDoNot) {
    struct Case {
        float scale;
        bool gameDoneAfter3s;
    };
    // In 3 real seconds the game clock moves 3 s at scale 1, 1.5 s at 0.5 and 15 s at 5; the game
    // wait needs 2 s.
    for (Case c : {Case{1, true}, Case{0.5f, false}, Case{0, false}, Case{0.0000001f, false}, Case{5, true}}) {
        TestWorld world;
        auto* w = world.Create("w")->AddComponent<Waiter>();
        // Has to come after the world is built, because building one puts class-wide state such as
        // Time back to its start values.
        Time::timeScale = c.scale;
        w->StartCoroutine(w->GameWait(2.0));
        w->StartCoroutine(w->RealWait(2.0));
        world.RealSeconds(3.0);
        EXPECT_EQ(w->gameDone, c.gameDoneAfter3s) << "scale " << c.scale;
        EXPECT_TRUE(w->realDone) << "scale " << c.scale;
        // A wait can only end on a frame, so it may finish up to 1/60 s late; the 1e-6 absorbs
        // rounding.
        EXPECT_NEAR(w->realDoneAt, 2.0, 1.0 / 60 + 1e-6) << "scale " << c.scale;
    }
}

TEST(Routine_Waits, AtScaleFiveAGameWaitEndsFiveTimesSooner) {
    TestWorld world;
    auto* w = world.Create("w")->AddComponent<Waiter>();
    Time::timeScale = 5;
    w->StartCoroutine(w->GameWait(5.0));
    // 5 game seconds at scale 5 take 1 real second; the further 0.1 s leaves room for the frame
    // that ends the wait.
    world.RealSeconds(1.1);
    EXPECT_TRUE(w->gameDone);
    EXPECT_NEAR(w->gameDoneAt, 1.0, 1.0 / 60 + 1e-6);
}

TEST(Routine_Waits, OneSecondAtSixtyFpsTakesSixtyFrames) {
    TestWorld world;
    auto* w = world.Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->GameWait(1.0));
    // 59 frames come to about 0.983 s, just short. The 60th has to finish the wait even if the
    // added sixtieths round to slightly under 1 s.
    world.Frames(59);
    EXPECT_FALSE(w->gameDone);
    world.Frame();
    EXPECT_TRUE(w->gameDone);
}

TEST(Routine_Waits, FrameWaitsRunEveryFrameEvenAtScaleZero) {
    TestWorld world;
    auto* w = world.Create("w")->AddComponent<Waiter>();
    Time::timeScale = 0;
    w->StartCoroutine(w->CountFrames());
    // NextFrame counts frames and not time, so a stopped game clock does not hold it.
    world.Frames(10);
    EXPECT_EQ(w->frames, 10);
}

TEST(Routine_Waits, ZeroWaitResumesNextFrameAndStartRunsToFirstWait) {
    TestWorld world;
    struct Steps : Component {
        std::vector<int> seen;
        Routine Run() {
            seen.push_back(Time::frameCount);
            // A wait of zero, or the negative one below, still gives up the frame and costs
            // exactly one: a start in frame n records n, n + 1 and n + 2.
            co_await Wait::Seconds(0);
            seen.push_back(Time::frameCount);
            co_await Wait::Realtime(-1);
            seen.push_back(Time::frameCount);
        }
    };
    auto* s = world.Create("s")->AddComponent<Steps>();
    world.Frame();
    s->StartCoroutine(s->Run());
    // No frame has run since StartCoroutine, yet there is an entry: the body runs at once up to
    // its first co_await.
    ASSERT_EQ(s->seen.size(), 1u);
    world.Frame();
    world.Frame();
    ASSERT_EQ(s->seen.size(), 3u);
    EXPECT_EQ(s->seen[1], s->seen[0] + 1);
    EXPECT_EQ(s->seen[2], s->seen[1] + 1);
}

TEST(Routine_Waits, EndOfFrameRunsAfterLateUpdateAndNestedRoutinesAreAwaited) {
    TestWorld world;
    struct Order : Component {
        std::vector<std::string> seen;
        void LateUpdate() override { seen.push_back("late"); }
        Routine Child() {
            co_await Wait::Seconds(0.5);
            seen.push_back("child");
        }
        Routine Parent() {
            co_await Wait::EndOfFrame();
            seen.push_back("eof");
            // Child runs as a routine of its own, and Parent resumes only after it has ended,
            // about 0.5 s of game time later.
            co_await StartCoroutine(Child());
            seen.push_back("parent");
        }
    };
    auto* o = world.Create("o")->AddComponent<Order>();
    world.Frame();
    // Removes the first frame's "late", so that index 0 belongs to the frame in which Parent is
    // waiting for the end.
    o->seen.clear();
    o->StartCoroutine(o->Parent());
    world.Frame();
    ASSERT_GE(o->seen.size(), 2u);
    EXPECT_EQ(o->seen[0], "late");
    EXPECT_EQ(o->seen[1], "eof");
    world.GameSeconds(1.0);
    auto child = std::find(o->seen.begin(), o->seen.end(), "child");
    auto parent = std::find(o->seen.begin(), o->seen.end(), "parent");
    ASSERT_NE(child, o->seen.end());
    ASSERT_NE(parent, o->seen.end());
    EXPECT_LT(child, parent);
}

TEST(Routine_Ownership, DeactivatingStopsRoutinesDisablingDoesNot) {
    TestWorld world;
    auto* w = world.Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->CountFrames());
    world.Frames(2);
    w->SetEnabled(false);
    world.Frames(2);
    // Two frames while enabled and two while disabled make 4. The later inactive frames and those
    // after reactivation add none.
    EXPECT_EQ(w->frames, 4) << "a disabled component keeps its routines";
    w->entity().SetActive(false);
    world.Frames(2);
    w->entity().SetActive(true);
    world.Frames(2);
    EXPECT_EQ(w->frames, 4) << "deactivation stopped the routine for good";
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST(Routine_Ownership, StartingOnAnInactiveEntityDoesNothing) {
    TestWorld world;
    Entity* e = world.Create("e");
    auto* w = e->AddComponent<Waiter>();
    e->SetActive(false);
    // The returned Coroutine tests false when nothing was started, and the reason goes to the log.
    EXPECT_FALSE(w->StartCoroutine(w->CountFrames()));
    EXPECT_TRUE(world.log().Contains("routine not started"));
}

TEST(Routine_Ownership, DestroyAndStopEndRoutines) {
    TestWorld world;
    auto* a = world.Create("a")->AddComponent<Waiter>();
    auto* b = world.Create("b")->AddComponent<Waiter>();
    Coroutine ca = a->StartCoroutine(a->CountFrames());
    b->StartCoroutine(b->CountFrames());
    // Still far from done when b is destroyed, so a final count of 0 shows that sleeping routines
    // are removed too.
    b->StartCoroutine(b->GameWait(100));
    world.Frame();
    a->StopCoroutine(ca);
    Destroy(&b->entity());
    world.Frames(3);
    EXPECT_EQ(a->frames, 1);
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST(Routine_Ownership, ARoutineCanStopAllOfItsOwnersRoutinesAndStartAnother) {
    TestWorld world;
    struct Skipper : Component {
        bool skipped = false;
        int ticks = 0;
        Routine Long() {
            for (;;) {
                co_await Wait::NextFrame();
                ++ticks;
            }
        }
        Routine Skip() {
            co_await Wait::Seconds(0.5);
            skipped = true;
        }
        Routine Cutscene() {
            co_await Wait::NextFrame();
            StopAllCoroutines();  // this one included, at its next wait
            // Started after the stop, so it is not among the routines being stopped and can run to
            // its end.
            StartCoroutine(Skip());
            co_await Wait::NextFrame();
            ticks = -1000;  // never reached
        }
    };
    auto* s = world.Create("s")->AddComponent<Skipper>();
    s->StartCoroutine(s->Long());
    s->StartCoroutine(s->Cutscene());
    world.GameSeconds(1.0);
    EXPECT_TRUE(s->skipped);
    // Only the line after Cutscene's second wait could make ticks negative, so this proves the
    // stopped routine did not resume.
    EXPECT_GE(s->ticks, 0);
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST(Routine_Errors, AThrowingRoutineEndsAloneWithALogLine) {
    TestWorld world;
    struct Bad : Component {
        Routine Boom() {
            co_await Wait::NextFrame();
            throw std::runtime_error("bad data");
        }
    };
    auto* b = world.Create("b")->AddComponent<Bad>();
    b->StartCoroutine(b->Boom());
    // The first frame resumes the routine into its throw; the second shows that the engine keeps
    // running afterwards.
    world.Frames(2);
    EXPECT_TRUE(world.log().Contains("bad data"));
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST(Invoke_ByName, FiresAfterGameTimeAndCancels) {
    TestWorld world;
    auto* c = world.Create("c")->AddComponent<Counter>();
    c->Invoke("Tick", 1.0f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    world.GameSeconds(0.9);
    EXPECT_EQ(c->calls, 0);
    world.GameSeconds(0.2);
    EXPECT_EQ(c->calls, 1);
    EXPECT_FALSE(c->IsInvoking("Tick"));

    c->Invoke("Tick", 1.0f);
    c->CancelInvoke("Tick");
    world.GameSeconds(2);
    EXPECT_EQ(c->calls, 1);

    c->InvokeRepeating("Tick", 0.5f, 0.5f);
    // The calls fall at 0.5, 1.0, 1.5 and 2.0 s, four on top of the earlier one. The extra 0.05 s
    // keeps the last clear of the edge.
    world.GameSeconds(2.05);
    EXPECT_EQ(c->calls, 5);
    c->CancelInvoke();
    world.GameSeconds(2);
    EXPECT_EQ(c->calls, 5);
}

TEST(Invoke_ByName, StopsWithItsComponentGoesOnWhileDisabledAndWarnsOnUnknownNames) {
    TestWorld world;
    auto* c = world.Create("c")->AddComponent<Counter>();
    c->Invoke("Tick", 0.5f);
    c->SetEnabled(false);
    world.GameSeconds(1);
    EXPECT_EQ(c->calls, 1);

    c->Invoke("Nope", 0.1f);
    // Runs past the delay before reading the log, so the test accepts a warning given at the
    // Invoke or when the call falls due.
    world.GameSeconds(0.5);
    EXPECT_TRUE(world.log().Contains("Nope"));

    c->Invoke("Tick", 0.5f);
    // Tick is still pending here, and its lambda points into c, so the call has to go with the
    // component. c itself must not be read from here on.
    Destroy(c);
    world.GameSeconds(1);  // must not touch the freed component
    EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST(Invoke_ByName, HeldByAStoppedClock) {
    TestWorld world;
    auto* c = world.Create("c")->AddComponent<Counter>();
    c->Invoke("Tick", 0.5f);
    Time::timeScale = 0;
    // At scale 0 these 3 real seconds add no game time, so the 0.5 s delay does not run down.
    world.RealSeconds(3);
    EXPECT_EQ(c->calls, 0);
}
