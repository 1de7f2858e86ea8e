#pragma once
#include "engine/core/Component.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

enum class Space { Self, World };

// Position, rotation and scale of an entity, relative to its parent. World
// values are derived from the parent chain on request.
class Transform final : public Component {
public:
    // Goes up on every change of any transform's place, turn, size or parent
    // (world poses follow from those), so a cache of world poses can tell
    // whether anything may have moved since it was filled. Left out of the
    // ClassState resets on purpose: a stamp that went back could match a
    // pose cached before it.
    static inline unsigned long long moves = 0;
    // The value of `moves` at the latest change of this transform or of any
    // above it: while it stays the same, so does the world pose. Cheaper
    // than the pose itself, which multiplies down the whole chain.
    unsigned long long chainChange() const;
    // Counts a change made from outside the setters (a new parent).
    void Touch() { changed_ = ++moves; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Touch();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    // Degrees, each in 0..360, composed z, then x, then y.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(Vector3 d, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;

    // Hierarchy, forwarded to the entity.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A child by name or relative path "a/b", inactive ones included.
    Transform* Find(std::string_view path) const;

    std::string TypeName() const override { return "Transform"; }

private:
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    unsigned long long changed_ = 0;
};

}  // namespace sky
