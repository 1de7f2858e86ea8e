/*
 * Checks which of several targets a turret chooses and that it then faces it. The choice is made
 * again each frame: the last active entry in targets wins, and with none active target keeps its
 * value. That field is therefore both the starting fallback and the result that the tests read.
 */
#include "game/camera/LookAtTargets.hpp"

#include <gtest/gtest.h>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

TEST(LookAtTargetsTest, LookAtTargets_LooksAtTheLastActiveTarget) {
    struct Case {
        bool aActive, bActive;
        char lookedAt;  // '0' for the start target
    };
    // The four rows are all combinations of the two flags; with both on, B wins by standing later
    // in targets.
    const Case cases[] = {{true, true, 'B'}, {true, false, 'A'}, {false, true, 'B'}, {false, false, '0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "A " << c.aActive << ", B " << c.bActive);
        TestWorld world;
        Entity* a = world.Create("A");
        // The three candidates lie in clearly different directions, so facing the wrong one fails
        // the check below.
        a->transform().SetPosition({10, 0, 0});
        Entity* b = world.Create("B");
        b->transform().SetPosition({0, 0, -10});
        Entity* start = world.Create("Start");
        start->transform().SetPosition({5, 10, 5});
        a->SetActive(c.aActive);
        b->SetActive(c.bActive);
        LookAtTargets* look = world.Create("Turret")->AddComponent<LookAtTargets>();
        look->targets = {a, b};
        look->target = &start->transform();
        world.Frame();
        const Transform* want = c.lookedAt == 'A' ? &a->transform() : c.lookedAt == 'B' ? &b->transform() : &start->transform();
        EXPECT_EQ(look->target, want);
        const Vector3 dir = (want->position() - look->transform().position()).normalized();
        const Vector3 fwd = look->transform().forward();
        // Both vectors have unit length, so a dot product of 1 means they point the same way.
        EXPECT_NEAR(Vector3::Dot(fwd, dir), 1.0f, 1e-4f);
    }
}

TEST(LookAtTargetsTest, LookAtTargets_KeepsTheLastTargetWhenAllGoInactive) {
    TestWorld world;
    Entity* holder = world.Create("Holder");
    Entity* a = world.Create("A", holder);
    a->transform().SetPosition({0, 0, 10});
    Entity* b = world.Create("B");
    b->transform().SetPosition({-10, 0, 0});
    LookAtTargets* look = world.Create("Turret")->AddComponent<LookAtTargets>();
    look->targets = {a, b};
    b->SetActive(false);
    world.Frame();
    EXPECT_EQ(look->target, &a->transform());
    // The target's own flag counts: A under a hidden parent is still chosen.
    holder->SetActive(false);
    world.Frame();
    EXPECT_EQ(look->target, &a->transform());
    a->SetActive(false);
    world.Frame();
    EXPECT_EQ(look->target, &a->transform()) << "none active: the previous one stays";
    // A kept target does not block a new choice: once B is active, the next frame turns to it.
    b->SetActive(true);
    world.Frame();
    EXPECT_EQ(look->target, &b->transform());
}

}  // namespace
}  // namespace sky
