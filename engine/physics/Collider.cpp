/*
 * Ties a collider's life as a component to the physics world. Enabling fetches the world, keeps a
 * pointer to it and registers the collider; disabling and destroying take it out again. The body
 * lookup goes through the world's records by entity.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace sky {

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld* w = world_;
    // A collider that was never enabled has no world_ yet; FindSystem may yield null, so the
    // result is tested again.
    if (!w)
        if (Engine* e = Engine::TryCurrent()) w = e->FindSystem<PhysicsWorld>();
    if (!w) return nullptr;
    detail::BodyRecord* b = w->impl_->ResolveBody(entity());
    return b ? b->rb : nullptr;
}

void Collider::OnEnable() {
    world_ = &Engine::Current().System<PhysicsWorld>();
    world_->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->impl_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (world_ && record_) world_->impl_->RemoveCollider(*this);
}

std::string Collider::DebugInfo() const {
    // A wheel reads as solid even with isTrigger set, and without a body it gets no "static".
    std::string s = isTrigger && kind_ != Kind::Wheel ? "trigger" : "solid";
    if (Rigidbody* rb = attachedRigidbody()) s += " on " + rb->entity().Path();
    else if (kind_ != Kind::Wheel) s += " static";
    return s;
}

}  // namespace sky
