/*
 * Keeps the entity tree consistent while entities are activated, reparented and given components,
 * and looks them up by path or tag. Changes are first written to the entity's own links and flags,
 * then reported to the current engine's lifecycle, so that call comes last. Path lookups descend
 * through children by name, while tag lookups scan the engine's list in creation order and skip
 * dead or inactive entities.
 */
#include "engine/core/Entity.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/detail/Lifecycle.hpp"

namespace sky {

Entity* Entity::Create(std::string name, Entity* parent) {
    return Engine::Current().NewEntity(std::move(name), parent);
}

// The Transform that NewEntity puts first is therefore destroyed last, and other components can
// still use it in their destructors.
Entity::~Entity() {
    // Components go first, in reverse, while the entity is still whole.
    while (!components_.empty()) components_.pop_back();
}

void Entity::AttachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner must be set before Added is called, so that waking code can already use its
    // entity.
    c->entity_ = this;
    components_.push_back(std::move(c));
    Engine::Current().lifecycle_->Added(ref);
}

void Entity::SetActive(bool active) {
    // Setting the same value again is a no-op, so the lifecycle hears only of real changes.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::Current().lifecycle_->ActivationChanged(*this);
}

void Entity::SetParent(Entity* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf is true for the entity itself, so this also refuses self-parenting. A cycle would
    // make the parent walks in Path and IsChildOf endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("cannot parent '{}' under its own descendant '{}'", Path(), newParent->Path());
        return;
    }
    // World values depend on the parent chain, so they are read before parent_ changes.
    Vector3 pos = transform_->position();
    Quaternion rot = transform_->rotation();
    Vector3 scale = transform_->lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    transform_->Touch();
    if (newParent) {
        newParent->children_.push_back(this);
        // The whole subtree follows the new parent into its scene. With a null parent the entity
        // keeps its scene and becomes a root there.
        if (newParent->scene_ != scene_) {
            std::vector<Entity*> stack{this};
            while (!stack.empty()) {
                Entity* e = stack.back();
                stack.pop_back();
                e->scene_ = newParent->scene_;
                for (Entity* c : e->children_) stack.push_back(c);
            }
        }
    }
    if (worldPositionStays) {
        transform_->SetPosition(pos);
        transform_->SetRotation(rot);
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3. On an
        // axis where the parent's scale is 0, the world value is used as it is.
        Vector3 ps = newParent ? newParent->transform().lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_->SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    Engine::Current().lifecycle_->ActivationChanged(*this);
}

bool Entity::IsChildOf(const Entity& ancestor) const {
    for (const Entity* e = this; e; e = e->parent_)
        if (e == &ancestor) return true;
    return false;
}

// Takes the first child with a matching name at each level and never backtracks: with two children
// "a", only the first is searched for "a/b". Empty parts are skipped, so "a//b" equals "a/b", and
// an empty path returns this entity.
Entity* Entity::FindChild(std::string_view path) const {
    const Entity* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Entity* next = nullptr;
        for (Entity* c : cur->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Entity*>(cur);
}

std::string Entity::Path() const {
    std::string p = name;
    for (const Entity* e = parent_; e; e = e->parent_) p = e->name + "/" + p;
    return p;
}

std::vector<Entity*> Entity::AllLoaded() {
    std::vector<Entity*> out;
    for (auto& e : Engine::Current().entities())
        if (!e->dead_) out.push_back(e.get());
    return out;
}

// Roots of the active scene are tried before kept ones, and same-named roots in turn until one
// contains the rest of the path. Leading slashes are dropped, so "/Play" can still match a nested
// entity.
Entity* Entity::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    Engine& eng = Engine::Current();
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : {&eng.activeScene(), &eng.keptScene()})
        for (Entity* r : eng.RootsOf(*s))
            if (r->name == root)
                if (Entity* hit = r->FindChild(rest)) return hit;
    if (slash == std::string_view::npos) {
        // A bare name also finds a nested entity, the first in creation order.
        for (auto& e : eng.entities())
            if (!e->dead_ && e->name == root) return e.get();
    }
    return nullptr;
}

Entity* Entity::FindWithTag(std::string_view tag) {
    for (auto& e : Engine::Current().entities())
        if (!e->dead_ && e->activeInHierarchy_ && e->tag == tag) return e.get();
    return nullptr;
}

std::vector<Entity*> Entity::FindAllWithTag(std::string_view tag) {
    std::vector<Entity*> out;
    for (auto& e : Engine::Current().entities())
        if (!e->dead_ && e->activeInHierarchy_ && e->tag == tag) out.push_back(e.get());
    return out;
}

std::vector<Entity*> Scene::GetRootEntities() const { return Engine::Current().RootsOf(*this); }

}  // namespace sky
