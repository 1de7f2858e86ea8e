#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
struct WorldImpl;
}  // namespace detail

// Axes a rigid body may not move or turn along, in world axes. Combine with |.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint8_t>(a) & 0x3f);
}
// True when every flag of `flag` is set in `set`.
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (set & flag) == flag && flag != RigidbodyConstraints::None;
}

// How AddForce and AddTorque read their argument:
//   Force          mass × length / s², applied over the next step
//   Acceleration   length / s², over the next step, whatever the mass
//   Impulse        mass × length / s, at once at the next step
//   VelocityChange length / s, at once at the next step, whatever the mass
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body moved by the physics step. Its colliders are those on its entity and
// on descendants that have no rigid body of their own.
//
// Each step runs, in this order: the components' FixedUpdate; a transform that
// code moved since the last step teleports the body (velocity kept); forces,
// gravity and wheel forces integrate into the velocity, and drag acts as
// v ← v / (1 + drag × dt) (angular drag the same on the angular velocity);
// contacts are solved; the body moves (a body that crossed more than half its
// thinnest extent is stopped where its path first meets a solid, so fast planes
// do not fly through walls); its pose is written back to the transform.
//
// Fields are read at every step, so game code just assigns them.
class Rigidbody final : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by its transform; pushes dynamic bodies, feels nothing.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // A body on wheels parks (see Sleep) only while this is set; game code
    // clears it while something of its own, a running engine, may push it.
    bool mayPark = true;

    // World units per second.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);

    // In the body's own axes, relative to its entity's origin (world units, not
    // scaled). By default the volume-weighted centre of its solid colliders;
    // setting it pins it until ResetCenterOfMass.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    // A sleeping body is left out of the step until something touches, pushes
    // or moves it. Bodies on wheels refuse Sleep(): they park by themselves
    // (while mayPark) after standing still and settled for a second on every
    // wheel with nothing driving them, and wake to a push, a motor, a move, a
    // contact, lost ground or mayPark cleared.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string DebugInfo() const override;

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;

    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
    // Kept while no physics body exists (before the first step, while disabled).
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    Vector3 centerOfMass_{};
    bool centerOfMassSet_ = false;
    bool sleepRequested_ = false;
    // Pushes collected until the next step, world axes.
    Vector3 force_{};
    Vector3 torque_{};
    Vector3 impulse_{};
    Vector3 angularImpulse_{};
    Vector3 velocityChange_{};
    Vector3 angularVelocityChange_{};
    Vector3 angularAcceleration_{};
};

}  // namespace sky
