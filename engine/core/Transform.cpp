/*
 * Derives world poses from local ones by walking up the parents on each call; no world value is
 * stored. Points take this transform's scale, then rotation, then position, and go on to the
 * parent. World setters convert into the parent's space, store a local value and Touch it, so
 * chainChange can tell caches about it.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/Entity.hpp"

namespace sky {
namespace {
// A zero scale flattens its axis and has no inverse, so 0 stands in for it: (2, 0, 1) gives (0.5,
// 0, 1) rather than an infinity.
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    Entity* p = entity().parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 q = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    Transform* par = parent();
    return par ? par->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse order, topmost parent first. Unrotated, without a parent, at x
// 10 with scale 2, world x 14 becomes (14 - 10) * 0.5 = 2.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Transform* par = parent();
    Vector3 q = par ? par->InverseTransformPoint(p) : p;
    return Vector3::Scale(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * (q - localPosition_));
}

Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 q = localRotation_ * Vector3::Scale(localScale_, v);
    Transform* par = parent();
    return par ? par->TransformVector(q) : q;
}

Vector3 Transform::position() const {
    Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    Transform* par = parent();
    // Normalized at each level so that rounding errors do not grow down a deep chain.
    return par ? (par->rotation() * localRotation_).normalized() : localRotation_;
}

// Multiplies axis by axis and ignores rotation, so a turned child under an uneven scale gets only
// an approximate value.
Vector3 Transform::lossyScale() const {
    Transform* par = parent();
    return par ? Vector3::Scale(par->lossyScale(), localScale_) : localScale_;
}

// Stamps come from one shared counter, so they compare across transforms: changed at 5 under a
// parent changed at 9 gives 9.
unsigned long long Transform::chainChange() const {
    unsigned long long latest = changed_;
    for (const Transform* t = parent(); t; t = t->parent()) latest = std::max(latest, t->changed_);
    return latest;
}

void Transform::SetPosition(Vector3 p) {
    Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(Quaternion q) {
    Transform* par = parent();
    localRotation_ = (par ? Quaternion::Inverse(par->rotation()) * q : q).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vector3 d, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space space) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // A target closer than 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    entity().SetParent(p ? &p->entity() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(entity().children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& c = entity().children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    Entity* e = entity().FindChild(path);
    return e ? &e->transform() : nullptr;
}

}  // namespace sky
