/*
 * Pins down which hooks a component gets, in what order and in which frame, from creation through
 * activation and updates to destruction. Recorder components append one entry per hook to a global
 * log, the tests drive a TestWorld frame by frame, and the log is compared with the expected
 * sequence. Other tests use small local components that note what they saw inside a hook. Frame
 * lengths matter: in a fresh world 0.02 s gives exactly one fixed step, while 0.001 s is too short
 * for one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;
using ::testing::ElementsAre;

namespace {

// Shared by all recorders, so its order is the order of calls across components and entities.
std::vector<std::string> gEvents;

// Records every hook it receives as "<id>.<Hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::string i) : id(std::move(i)) {}
    std::string id;
    void Awake() override { gEvents.push_back(id + ".Awake"); }
    void OnEnable() override { gEvents.push_back(id + ".OnEnable"); }
    void Start() override { gEvents.push_back(id + ".Start"); }
    void FixedUpdate() override { gEvents.push_back(id + ".FixedUpdate"); }
    void Update() override { gEvents.push_back(id + ".Update"); }
    void LateUpdate() override { gEvents.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gEvents.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(id + ".OnDestroy"); }
};

Recorder* AddRecorder(Entity* e, std::string id) {
    return e->AddComponent<Recorder>(std::move(id));
}

// Keeps the entries that end in suffix, in recorded order. The size check must come first: for an
// entry shorter than suffix the unsigned subtraction would wrap around.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : gEvents)
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    // The log is global and would carry over from the test before. The world member is already
    // built at this point, so the log starts empty after its construction.
    void SetUp() override { gEvents.clear(); }
    TestWorld world;
};

}  // namespace

TEST_F(Lifecycle, AwakeAndOnEnableAtOnceStartBeforeFirstUpdate) {
    Entity* e = world.Create("a");
    AddRecorder(e, "a");
    // Both hooks run inside AddComponent, before any frame; Start waits for the frame and then
    // comes ahead of even the first FixedUpdate.
    EXPECT_THAT(gEvents, ElementsAre("a.Awake", "a.OnEnable"));
    world.Frame(0.02);  // exactly one fixed step
    EXPECT_THAT(gEvents, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, AwakeWaitsForTheFirstActivation) {
    Entity* parent = world.Create("parent");
    // Switched off before the child exists, so the child is never active in the hierarchy until
    // the parent is, though its own flag is on.
    parent->SetActive(false);
    Entity* child = world.Create("child", parent);
    AddRecorder(child, "c");
    world.Frames(3);
    EXPECT_TRUE(gEvents.empty());
    parent->SetActive(true);
    EXPECT_THAT(gEvents, ElementsAre("c.Awake", "c.OnEnable"));
    world.Frame();
    EXPECT_EQ(Only(".Start").size(), 1u);
    // Re-activation runs OnEnable again but never a second Awake or Start.
    parent->SetActive(false);
    parent->SetActive(true);
    world.Frame();
    EXPECT_EQ(Only(".Awake").size(), 1u);
    EXPECT_EQ(Only(".Start").size(), 1u);
    EXPECT_EQ(Only(".OnEnable").size(), 2u);
    EXPECT_EQ(Only(".OnDisable").size(), 1u);
}

TEST_F(Lifecycle, LoadingSceneWakesEverythingBeforeAnyStart) {
    world.LoadScenes({{"Level", [](Scene&) {
                           Entity* a = Entity::Create("a");
                           AddRecorder(a, "a");
                           Entity* b = Entity::Create("b", a);
                           AddRecorder(b, "b");
                           Entity* hidden = Entity::Create("hidden");
                           hidden->SetActive(false);
                           AddRecorder(hidden, "h");
                       }}});
    // Read before any frame has run: loading the scene is enough to wake it, parent before child.
    // The range needs at least four entries in the log.
    std::vector<std::string> head(gEvents.begin(), gEvents.begin() + 4);
    EXPECT_THAT(head, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
    world.Frame();
    EXPECT_THAT(Only(".Start"), ElementsAre("a.Start", "b.Start"));
    EXPECT_TRUE(Only(".Awake").size() == 2u) << "the inactive entity must not wake";
}

TEST_F(Lifecycle, FieldsSetByTheBuilderAreSeenInAwake) {
    // The builder sets speed only after AddComponent has returned, so Awake has to be held until
    // the builder is done. If it ran inside AddComponent, as it does for an active entity outside
    // a scene load or batch, seen would be 0.
    struct Probe : Component {
        int speed = 0;
        int seen = -1;
        void Awake() override { seen = speed; }
    };
    Probe* p = nullptr;
    world.LoadScenes({{"S", [&](Scene&) {
                           p = Entity::Create("p")->AddComponent<Probe>();
                           p->speed = 42;
                       }}});
    EXPECT_EQ(p->seen, 42);
}

TEST_F(Lifecycle, ActivatedDuringAFrameStartsBeforeItsFirstUpdate) {
    struct Activator : Component {
        Entity* target = nullptr;
        void Update() override { target->SetActive(true); }
    };
    Entity* target = world.Create("t");
    target->SetActive(false);
    AddRecorder(target, "t");
    world.Create("act")->AddComponent<Activator>()->target = target;
    world.Frame();
    world.Frame();
    // Comparing positions in the log lets the test hold whether the target starts in the frame
    // that activates it or in the next one; the second frame gives both entries time to appear.
    auto firstStart = std::find(gEvents.begin(), gEvents.end(), "t.Start");
    auto firstUpdate = std::find(gEvents.begin(), gEvents.end(), "t.Update");
    ASSERT_NE(firstStart, gEvents.end());
    ASSERT_NE(firstUpdate, gEvents.end());
    EXPECT_LT(firstStart, firstUpdate);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesButWakes) {
    Entity* e = world.Create("e");
    // The batch holds back the wake-up, so the component is already disabled when it wakes.
    // Without it, AddComponent would run Awake and OnEnable at once and r.OnEnable would show up
    // in the first check.
    world.engine().BeginBatch();
    Recorder* r = AddRecorder(e, "r");
    r->SetEnabled(false);
    world.engine().EndBatch();
    world.Frames(2);
    EXPECT_THAT(gEvents, ElementsAre("r.Awake"));
    r->SetEnabled(true);
    // The two frames of 1/60 s used up one fixed step of 0.02 s and left about 0.0133 s. Another
    // 0.001 s does not fill a second step, so no FixedUpdate is expected here.
    world.Frame(0.001);
    EXPECT_THAT(gEvents, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        Entity* victim = nullptr;
        bool sawAliveAfterDestroy = false;
        // Looking up a component right after Destroy shows that the entity is still whole for the
        // rest of the frame. victim is then cleared, so a later Update cannot touch the freed
        // entity.
        void Update() override {
            if (!victim) return;
            Destroy(victim);
            sawAliveAfterDestroy = victim->GetComponent<Recorder>() != nullptr;
            victim = nullptr;
        }
    };
    Entity* victim = world.Create("v");
    Entity* child = world.Create("vc", victim);
    AddRecorder(victim, "v");
    AddRecorder(child, "vc");
    // The handle can still be asked about the entity once it is gone, when the raw victim pointer
    // must no longer be followed.
    Handle<Entity> handle(victim);
    auto* killer = world.Create("k")->AddComponent<Killer>();
    killer->victim = victim;
    world.Frame(0.001);
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    EXPECT_FALSE(handle.alive());
    EXPECT_EQ(Entity::Find("v"), nullptr);
    // Late updates still ran for the victim in its last frame, then both sides
    // were disabled before either was destroyed.
    EXPECT_THAT(Only(".LateUpdate"), ElementsAre("v.LateUpdate", "vc.LateUpdate"));
    // Both passes go parent first, and the disable pass covers the whole tree before the destroy
    // pass begins.
    auto tail = std::vector<std::string>(gEvents.end() - 4, gEvents.end());
    EXPECT_THAT(tail, ElementsAre("v.OnDisable", "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"));
}

TEST_F(Lifecycle, DelayedDestroyWaitsGameTime) {
    Entity* e = world.Create("e");
    Handle<Entity> h(e);
    Destroy(e, 1.0f);
    // 0.9 s falls short of the 1 s delay. The 5 real seconds at scale 0 add no game time, so the
    // last 0.2 s brings the total to 1.1 s and the destroy falls due.
    world.GameSeconds(0.9);
    EXPECT_TRUE(h.alive());
    Time::timeScale = 0;
    world.RealSeconds(5);
    EXPECT_TRUE(h.alive()) << "a stopped game clock holds a delayed destroy";
    Time::timeScale = 1;
    world.GameSeconds(0.2);
    EXPECT_FALSE(h.alive());
}

TEST_F(Lifecycle, FrameOrderWithTwoComponents) {
    Entity* e = world.Create("e");
    AddRecorder(e, "1");
    AddRecorder(e, "2");
    // Drops the Awake and OnEnable entries made while adding. The rest shows each hook reaching
    // both components, in the order they were added, before the next hook begins.
    gEvents.clear();
    world.Frame(0.02);
    EXPECT_THAT(gEvents, ElementsAre("1.Start", "2.Start", "1.FixedUpdate", "2.FixedUpdate", "1.Update", "2.Update",
                                     "1.LateUpdate", "2.LateUpdate"));
}

TEST_F(Lifecycle, FindByPathTagAndType) {
    Entity* root = world.Create("Menu");
    Entity* canvas = world.Create("Canvas", root);
    Entity* play = world.Create("Play", canvas);
    play->tag = "Player";
    AddRecorder(play, "p");
    EXPECT_EQ(Entity::Find("Menu/Canvas/Play"), play);
    EXPECT_EQ(Entity::Find("Menu/Nope"), nullptr);
    EXPECT_EQ(play->Path(), "Menu/Canvas/Play");
    EXPECT_EQ(Entity::FindWithTag("Player"), play);
    EXPECT_EQ(Entity::FindByType<Recorder>(), play->GetComponent<Recorder>());
    // Turning off the middle of the path leaves play's own flag on but makes it inactive in the
    // hierarchy, which is where the lookups differ.
    canvas->SetActive(false);
    EXPECT_EQ(Entity::Find("Menu/Canvas/Play"), play) << "paths find inactive entities";
    EXPECT_EQ(Entity::FindWithTag("Player"), nullptr) << "tags find active entities only";
    EXPECT_EQ(Entity::FindByType<Recorder>(), nullptr);
    EXPECT_FALSE(play->activeInHierarchy());
    EXPECT_TRUE(play->activeSelf());
}

TEST_F(Lifecycle, InstantiateBuildsTheTreeThenWakesItAtThePose) {
    struct Pose : Component {
        Vector3 seen;
        void Awake() override { seen = transform().position(); }
    };
    Template t{"Plane", [](Entity& root) {
                   root.AddComponent<Pose>();
                   Entity::Create("Wing", &root)->AddComponent<Pose>();
               }};
    Entity* e = Instantiate(t, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(e->name, "Plane");
    EXPECT_EQ(e->GetComponent<Pose>()->seen, Vector3(1, 2, 3));
    ASSERT_NE(e->FindChild("Wing"), nullptr);
    // The wing has no offset of its own, so it sits on the root and the 90 degree turn does not
    // move it. Seeing (1, 2, 3) in Awake means the root was placed before the tree woke.
    EXPECT_EQ(e->FindChild("Wing")->GetComponent<Pose>()->seen, Vector3(1, 2, 3));
}

TEST_F(Lifecycle, ApplicationHooksReachActiveComponents) {
    struct App : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* a = world.Create("a")->AddComponent<App>();
    Entity* off = world.Create("off");
    auto* b = off->AddComponent<App>();
    // Only this component misses the three calls: its entity was active when it was added but is
    // inactive by the time they are sent.
    off->SetActive(false);
    world.engine().SendApplicationPause(true);
    world.engine().SendApplicationPause(false);
    world.engine().SendApplicationQuit();
    EXPECT_THAT(a->seen, ElementsAre("pause", "resume", "quit"));
    EXPECT_TRUE(b->seen.empty());
}
