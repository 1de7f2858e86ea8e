/*
 * Forwards a component's requests to the current Engine: enable changes go to its lifecycle,
 * routines and delayed calls to its scheduler. The component itself keeps only its flags, its
 * entity pointer and the table of named callbacks. Tag and transform are read through the entity,
 * so they need one to be attached.
 */
#include "engine/core/Component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/detail/Lifecycle.hpp"
#include "engine/core/detail/Scheduler.hpp"

namespace sky {

Component::~Component() = default;

Transform& Component::transform() const { return entity_->transform(); }
const std::string& Component::tag() const { return entity_->tag; }
bool Component::CompareTag(std::string_view t) const { return entity_->tag == t; }

bool Component::isActiveAndEnabled() const { return enabled_ && entity_ && entity_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the notification, so code it runs already sees the new value. Transforms and
    // components without an entity only store the flag.
    enabled_ = on;
    if (isTransform_ || !entity_) return;
    Engine::Current().lifecycle_->EnabledChanged(*this, on);
}

Coroutine Component::StartCoroutine(Routine routine) { return Engine::Current().scheduler_->Start(*this, std::move(routine)); }

void Component::StopCoroutine(Coroutine c) {
    // An empty handle is ignored.
    if (c) Engine::Current().scheduler_->Stop(c.id);
}

void Component::StopAllCoroutines() { Engine::Current().scheduler_->StopAll(*this); }

void Component::Invoke(std::string_view name, float delay) {
    Engine::Current().scheduler_->AddInvoke(*this, std::string(name), delay, -1.0);
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate) {
    // A rate of zero or less is passed as -1, exactly as Invoke does for a single call.
    Engine::Current().scheduler_->AddInvoke(*this, std::string(name), delay, rate > 0 ? rate : -1.0);
}

void Component::CancelInvoke(std::string_view name) { Engine::Current().scheduler_->CancelInvokes(*this, name, false); }
void Component::CancelInvoke() { Engine::Current().scheduler_->CancelInvokes(*this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().scheduler_->HasInvoke(*this, name); }

// Registering a name again replaces its earlier callback.
void Component::RegisterInvokable(std::string name, std::function<void()> fn) {
    invokables_[std::move(name)] = std::move(fn);
}

std::string Component::TypeName() const {
    // Gives the dynamic type, so derived classes get their own name without overriding this.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : mangled;
    // Drops the namespaces: `sky::AudioSource` becomes `AudioSource`.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace sky
