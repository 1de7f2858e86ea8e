#pragma once
#include <memory>

namespace sky {

namespace detail {
class DestroyQueue;
}

// Base of entities and components: a life token that weak handles watch, so
// code can ask whether something it refers to still exists after a destroy.
class Object {
public:
    Object() : life_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *life_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the moment a destroy was requested (it completes at the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class Engine;
    friend class detail::DestroyQueue;
    template <class T>
    friend class Handle;
    std::shared_ptr<bool> life_;
    bool destroyRequested_ = false;
};

// A weak reference to an entity or component: empty once it is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* p) : ptr_(p) {  // NOLINT: implicit on purpose, like a pointer
        if (p) life_ = static_cast<const Object*>(p)->life_;
    }
    T* get() const { return alive() ? ptr_ : nullptr; }
    bool alive() const {
        auto l = life_.lock();
        return l && *l;
    }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Handle& o) const { return get() == o.get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> life_;
};

}  // namespace sky
