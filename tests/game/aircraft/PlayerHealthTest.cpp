/*
 * Checks how weapon hits wear down a character's health and when they kill it. Most hits are
 * hand-made collisions passed straight to PlayerHealth, which makes their number exact; one test
 * lets the physics step produce the contact. Death shows in two places: the flag right after the
 * hit, the animator state after a further frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimatorController.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/aircraft/PlayerHealth.hpp"
#include "tests/game/aircraft/AircraftTestKit.hpp"

using namespace sky;
using namespace sky::aircrafttest;

namespace {

// The transition into Dead can start from any state, so the trigger works wherever the animator
// happens to be.
std::shared_ptr<AnimatorController> DeathController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Alive");
    c->AddState("Dead");
    c->AddTrigger("Death");
    c->AddAnyStateTransition("Dead").WhenTrigger("Death");
    return c;
}

struct Character {
    Entity* e = Entity::Create("Soldier");
    PlayerHealth* ph = nullptr;
    Animator* anim = nullptr;
    Collider* bullet = nullptr;
    Collider* rock = nullptr;
    Character(int health, int damage) {
        anim = e->AddComponent<Animator>(DeathController());
        ph = e->AddComponent<PlayerHealth>();
        ph->Animator = anim;
        ph->Health = health;
        ph->Damage = damage;
        Entity* b = Entity::Create("Bullet");
        b->tag = "EWeapon";
        bullet = b->AddComponent<BoxCollider>();
        Entity* r = Entity::Create("Rock");
        rock = r->AddComponent<BoxCollider>();
    }
    // Fills in only the collider and its entity. The weapon is recognised by the "EWeapon" tag,
    // which the bullet carries and the rock does not.
    void Hit(Collider* by) {
        Collision c;
        c.collider = by;
        c.entity = &by->entity();
        ph->OnCollisionEnter(c);
    }
};

// A hit that finds Health above zero subtracts Damage; one that finds it at zero or below kills
// and subtracts nothing. Health is not clamped: 5 - 10 leaves -5 with the character alive until
// the next hit.
TEST(PlayerHealth_Hits, DiesOnlyAtTheHitAfterHealthRanOut) {
    struct Case {
        int health, damage;
        int hitsAlive;     // hits taken without dying
        int healthAfter;   // Health once those hits landed
    } cases[] = {
        {100, 10, 10, 0},  // the tenth hit brings it to 0, the eleventh kills
        {5, 10, 1, -5},
        {0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Character ch(c.health, c.damage);
        world.Frame();
        SCOPED_TRACE(testing::Message() << "health " << c.health << " damage " << c.damage);
        for (int i = 0; i < c.hitsAlive; ++i) ch.Hit(ch.bullet);
        // Thrown in when Health has already run out, so a rock wrongly counted as a weapon would
        // kill here.
        ch.Hit(ch.rock);  // only weapons count
        EXPECT_EQ(ch.ph->Health, c.healthAfter);
        EXPECT_FALSE(ch.ph->isDead);
        ch.Hit(ch.bullet);
        EXPECT_TRUE(ch.ph->isDead);
        EXPECT_EQ(ch.ph->Health, c.healthAfter) << "the killing hit takes nothing more";
        world.Frame();
        EXPECT_EQ(ch.anim->GetCurrentStateName(), "Dead");
    }
}

TEST(PlayerHealth_Hits, AWeaponContactFromThePhysicsStepCounts) {
    TestWorld world;
    Character ch(100, 10);
    // Only the shot has a Rigidbody; the soldier needs just a collider to be hit.
    ch.e->AddComponent<BoxCollider>();
    Entity* shot = Entity::Create("Shot");
    shot->tag = "EWeapon";
    shot->transform().SetPosition({0, 0, -3});
    auto* rb = shot->AddComponent<Rigidbody>();
    rb->useGravity = false;
    shot->AddComponent<SphereCollider>()->radius = 0.2f;
    rb->SetVelocity({0, 0, 20});
    // At 20 units/s the shot could cover 10 units in this time and starts only 3 away, so it has
    // ample time to arrive. A drop of exactly 10 means the contact counted once.
    world.GameSeconds(0.5);
    EXPECT_EQ(ch.ph->Health, 90);
}

}  // namespace
