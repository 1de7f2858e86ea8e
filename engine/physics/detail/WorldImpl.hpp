#pragma once
// The physics world's insides. Bullet types live here and in the .cpp files of
// engine/physics only; nothing outside this module includes this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace sky {
class Entity;
class Transform;
class Rigidbody;
class WheelCollider;
}  // namespace sky

namespace sky::detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// Collision groups. A pair is considered only when each side's group is in
// the other's mask, so static–static and kinematic–static pairs never reach
// the narrow phase, and rays leave triggers out unless asked.
enum Group : int {
    kStaticSolid = 1 << 0,
    kDynamic = 1 << 1,
    kKinematic = 1 << 2,
    kStaticTrigger = 1 << 3,
    kBodyTrigger = 1 << 4,
    kQuery = 1 << 5,
};
constexpr int kSolidGroups = kStaticSolid | kDynamic | kKinematic;
constexpr int kTriggerGroups = kStaticTrigger | kBodyTrigger;

// btCollisionObject user index: what the user pointer points at.
enum Owner : int { kOwnerCollider = 1, kOwnerBody = 2 };

struct BodyRecord;

enum class Role : std::uint8_t {
    Pending,  // waits for the next structure pass
    Static,   // its own fixed object
    Child,    // a child shape of its body's compound
    Trigger,  // its own object without contact response (fixed, or following its body)
    Wheel,    // ray-cast wheel of its body
    Inert,    // left out (bad data, a mesh under a body, a wheel without a body)
};

// The shape fields of a collider, compared at every step to notice edits.
struct ShapeKey {
    std::array<float, 9> v{};
    std::uint32_t version = 0;
    bool trigger = false;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider entity's, looked up once
    std::uint32_t id = 0;
    Role role = Role::Pending;
    bool rebuild = false;
    BodyRecord* body = nullptr;
    ShapeKey key;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heightData;
    std::unique_ptr<btCollisionObject> object;  // Static and Trigger
    int childIndex = -1;                        // Child

    // From the collider entity's unscaled frame to the shape's own frame.
    btTransform offset = btTransform::getIdentity();
    // Child: pose of the collider entity in its body entity's unscaled frame,
    // from the local transforms in between (stable while the body moves).
    Vector3 chainPosition{};
    Quaternion chainRotation{};
    // Static: the entity pose the object was last placed at, and the
    // transform chain's change stamp then.
    Vector3 seenPosition{};
    Quaternion seenRotation{};
    unsigned long long seenChange = 0;
    float volume = 0;
    bool warned = false;
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // none while it has no solid collider
    std::vector<ColliderRecord*> children;    // compound order
    std::vector<ColliderRecord*> triggers;
    std::vector<ColliderRecord*> wheels;
    bool inWorld = false;
    bool rebuild = true;

    // What Bullet was last told, to notice field edits.
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    std::uint8_t constraints = 0;
    Vector3 centerOfMass{};
    Vector3 scale{1, 1, 1};

    // The transform pose after the last write-back or teleport.
    Vector3 seenPosition{};
    Quaternion seenRotation{};

    // Wheel forces and reactions of this step, world axes, about the centre of mass.
    btVector3 extraForce{0, 0, 0};
    btVector3 extraTorque{0, 0, 0};
    // Velocity as it entered the contact solver this step.
    btVector3 stepVelocity{0, 0, 0};
    btVector3 stepAngularVelocity{0, 0, 0};
    btVector3 stepStart{0, 0, 0};  // centre of mass as the step began
    float ccdRadius = 0;           // half its thinnest extent; 0 for no sweep
    bool stepped = false;

    // Parking (bodies on wheels): Bullet never puts them to sleep, as it does
    // not see the wheels' forces, so the step does when they stand still.
    float restTime = 0;               // seconds stood still on every wheel, undriven
    bool driven = false;              // pushed, moved by code, under a motor or kept from parking
    bool onFixedGround = false;       // every wheel on ground that cannot move
    btVector3 lastVelocity{0, 0, 0};  // after the last step, to see it settle
    btVector3 lastAngularVelocity{0, 0, 0};
    bool warnedMass = false;
};

struct PointRec {
    std::uint64_t key = 0;
    ColliderRecord* a = nullptr;  // lower id
    ColliderRecord* b = nullptr;
    bool trigger = false;
    btVector3 onA, onB;
    btVector3 normal;  // from b towards a
    float distance = 0;
};

struct Pair {
    std::uint64_t key = 0;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
};

struct Event {
    enum Type : std::uint8_t { Enter, Stay, Exit };
    Type type = Enter;
    bool trigger = false;
    bool fromRemoval = false;
    std::uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint32_t idA = 0, idB = 0;
    Handle<Collider> ha, hb;
    Vector3 velocityA{}, velocityB{};  // at the first contact point
    std::vector<PointRec> points;
};

// Closest hit of a ray, leaving out one body (a wheel's own), noting which
// child of a compound was hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask, const BodyRecord* skip = nullptr);
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
    const BodyRecord* skip = nullptr;
    int childIndex = -1;
};

// Lets the broad phase skip pairs within one body (its compound and its own triggers).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

BodyRecord* OwnerBody(const btCollisionObject* o);

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btVector3 gravity{0, -9.81f, 0};
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<const Entity*, BodyRecord*> bodyByEntity;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // in id order
    std::uint32_t nextId = 1;
    bool structureDirty = false;

    std::vector<Pair> pairs;  // entered and not yet exited, by key
    std::vector<PointRec> scratchPoints;
    std::vector<Event> pendingExits;
    int dispatching = 0;
    bool warnedBadDirection = false;
    bool warnedNegativeDrag = false;

    // Registration, from the components' OnEnable / OnDisable.
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ForgetAll();

    // The step.
    void Step(float dt);
    // Notices edited shapes and moved static colliders.
    void PollColliders();
    void FlushStructure();
    void SyncFromTransforms(bool forQuery);
    void SyncBodyFields(BodyRecord& b);
    void ApplyWheels(float dt);
    void WheelBody(BodyRecord& b, float dt);
    static void PreTick(btDynamicsWorld* world, btScalar dt);
    void Integrate(float dt);
    void SweepFastBodies();
    void ParkWheelBodies(float dt);
    void KeepAwake(BodyRecord& b);
    void WriteBack();
    void CollectContacts();
    void DispatchStep();

    // Structure.
    BodyRecord* ResolveBody(const Entity& e) const;
    void Attach(ColliderRecord& r, BodyRecord* b);
    void Detach(ColliderRecord& r);
    void RebuildBody(BodyRecord& b);
    void WakeTouching(const btCollisionObject* o);
    void UpdateMass(BodyRecord& b);
    void PlaceBody(BodyRecord& b);
    bool BuildShape(ColliderRecord& r);
    ShapeKey KeyOf(const Collider& c) const;
    void ChainPose(const ColliderRecord& r, Vector3& p, Quaternion& q) const;
    btTransform ChildInBody(const ColliderRecord& r, const BodyRecord& b) const;
    ColliderRecord* Resolve(const btCollisionObject* o, int index) const;

    // Events.
    void QueueRemovalExits(ColliderRecord& r);
    void DrainPending();
    void Deliver(Event& e);
    void DeliverSide(Collider& self, Collider& other, const Event& e, bool sideA);
    Pair* FindPair(std::uint64_t key);

    // Queries.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, bool hitTriggers);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, bool hitTriggers);
    void PrepareQuery();
};

}  // namespace sky::detail
