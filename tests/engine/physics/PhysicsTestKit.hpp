/*
 * Gives a test the parts of a scene and a record of what touched what. AddBox and AddBody attach a
 * component, set its fields and hand back the raw pointer, so a test can still adjust it before
 * stepping the world. A ContactLog placed on an entity sends its hooks through Note into one
 * ordered event list, beside a counter for each kind of hook.
 */
#pragma once
// Small builders and a contact recorder shared by the physics tests.
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::test {

// Counts every contact hook its entity receives.
class ContactLog : public Component {
public:
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    int collisionEnters = 0, collisionExits = 0;
    float stayTime = 0;
    // Stays at -1 until a hook has run, then holds the delta time seen inside the latest one.
    float hookDeltaTime = -1;
    std::vector<std::string> events;  // "TriggerEnter:<other entity>" …
    Collision lastEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("TriggerEnter", other);
        ++triggerEnters;
    }
    void OnTriggerStay(Collider& other) override {
        Note("TriggerStay", other);
        ++triggerStays;
        stayTime += Time::deltaTime;
    }
    void OnTriggerExit(Collider& other) override {
        Note("TriggerExit", other);
        ++triggerExits;
    }
    void OnCollisionEnter(Collision& c) override {
        Note("CollisionEnter", *c.collider);
        ++collisionEnters;
        lastEnter = c;
    }
    void OnCollisionExit(Collision& c) override {
        Note("CollisionExit", *c.collider);
        ++collisionExits;
    }

private:
    void Note(const char* what, Collider& other) {
        events.push_back(std::string(what) + ":" + other.entity().name);
        hookDeltaTime = Time::deltaTime;
    }
};

inline BoxCollider* AddBox(Entity* e, Vector3 size, bool trigger = false, Vector3 center = {}) {
    auto* b = e->AddComponent<BoxCollider>();
    b->size = size;
    b->center = center;
    b->isTrigger = trigger;
    return b;
}

inline Rigidbody* AddBody(Entity* e, float mass = 1, bool gravity = true) {
    auto* rb = e->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    // Cleared so that spin is not damped unless a test sets its own value afterwards.
    rb->angularDrag = 0;
    return rb;
}

// A static box with its top face at y = 0.
inline Entity* Floor(TestWorld& w, float halfWidth = 50) {
    Entity* e = w.Create("Floor");
    e->tag = "Floor";
    e->transform().SetPosition({0, -0.5f, 0});
    // Sizes are full edge lengths, so the half width is doubled: 50 gives a box reaching from -50
    // to 50 in x and z.
    AddBox(e, {2 * halfWidth, 1, 2 * halfWidth});
    return e;
}

inline PhysicsWorld& WorldOf(TestWorld& w) { return w.engine().System<PhysicsWorld>(); }

}  // namespace sky::test
