#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace sky {

class Scene;
namespace detail {
class DestroyQueue;
class Lifecycle;
}  // namespace detail

// A node of the scene graph: name, tag, own active flag, parent, children and
// components (a Transform first). Entities are created through Entity::Create
// (or Instantiate) and owned by the engine; destroy them with Destroy().
class Entity final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // A new active entity under `parent`, or a root of the active scene.
    static Entity* Create(std::string name, Entity* parent = nullptr);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Own flag and every ancestor's.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    void SetParent(Entity* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Entity& ancestor) const;  // true for itself too
    // A descendant by relative path "a/b/c", inactive ones included.
    Entity* FindChild(std::string_view path) const;
    // The path from the scene root, e.g. "MainMenu/Canvas/Buttons/Play".
    std::string Path() const;

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups across the loaded scenes (the active one and the kept-alive
    // one). Find by path includes inactive entities; by tag and by type
    // return active entities only.
    static Entity* Find(std::string_view path);
    static Entity* FindWithTag(std::string_view tag);
    static std::vector<Entity*> FindAllWithTag(std::string_view tag);
    template <class T>
    static T* FindByType();
    template <class T>
    static std::vector<T*> FindAllByType();

    ~Entity() override;

private:
    friend class Engine;
    friend class detail::DestroyQueue;
    friend class detail::Lifecycle;
    Entity() = default;
    void AttachComponent(std::unique_ptr<Component> c);
    static std::vector<Entity*> AllLoaded();

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dead_ = false;
};

// ---- templates ----

template <class T, class... A>
T* Entity::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
}

template <class T>
T* Entity::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Entity* c : children_)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Entity* c : children_)
        for (T* t : c->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Entity::GetComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent_)
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Entity::FindByType() {
    for (Entity* e : AllLoaded())
        if (e->activeInHierarchy())
            if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::FindAllByType() {
    std::vector<T*> out;
    for (Entity* e : AllLoaded())
        if (e->activeInHierarchy())
            for (T* t : e->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
T* Component::GetComponent() const { return entity_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return entity_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return entity_->GetComponentInParent<T>(); }

}  // namespace sky
