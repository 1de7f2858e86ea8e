/*
 * Turns a collider's settings into a Bullet shape, and into a key that tells when that shape is
 * out of date. PollColliders compares a fresh KeyOf with the key in the record and marks the
 * record for a rebuild when they differ. BuildShape bakes the world scale into the shape and fills
 * in the offset from the collider's pose and the volume. Mesh and height data stay in the record
 * because Bullet reads those arrays in place for as long as the shape lives.
 */
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/HeightFieldCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/WheelCollider.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

namespace sky::detail {

namespace {
// Below this a dimension is treated as this: Bullet's shapes need some body.
constexpr float kMinExtent = 1e-3f;
// Bullet pads convex shapes by a margin; keep it small against the shape.
constexpr float kMaxMargin = 0.04f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// Slots a kind does not use stay 0, so two keys differ only through settings that matter to it. A
// sphere whose radius goes from 1 to 2 changes the fourth slot, and that alone asks for a rebuild.
ShapeKey WorldImpl::KeyOf(const Collider& c) const {
    ShapeKey k;
    k.trigger = c.isTrigger;
    switch (c.kind()) {
        case Collider::Kind::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            k.v = {b.center.x, b.center.y, b.center.z, b.size.x, b.size.y, b.size.z, 0, 0, 0};
            break;
        }
        case Collider::Kind::Sphere: {
            auto& s = static_cast<const SphereCollider&>(c);
            k.v = {s.center.x, s.center.y, s.center.z, s.radius, 0, 0, 0, 0, 0};
            break;
        }
        case Collider::Kind::Capsule: {
            auto& s = static_cast<const CapsuleCollider&>(c);
            k.v = {s.center.x, s.center.y, s.center.z, s.radius, s.height, static_cast<float>(s.direction), 0, 0, 0};
            break;
        }
        case Collider::Kind::Mesh:
            // The version stands in for the vertices and indices, which would cost too much to
            // compare on every poll; it has to change whenever they do.
            k.version = static_cast<const MeshCollider&>(c).version();
            break;
        case Collider::Kind::HeightField: {
            auto& h = static_cast<const HeightFieldCollider&>(c);
            k.v = {h.origin.x, h.origin.y, h.origin.z, h.cellSize, 0, 0, 0, 0, 0};
            k.version = h.version();
            break;
        }
        case Collider::Kind::Wheel:
            k.trigger = false;  // a wheel is never a trigger
            break;
    }
    return k;
}

// Returns false when the collider has nothing to build from. Volume stays 0 for meshes, height
// fields and wheels.
bool WorldImpl::BuildShape(ColliderRecord& r) {
    Collider& c = *r.collider;
    const Vector3 scale = c.transform().lossyScale();
    // Extents use the scale without signs, while the centres of boxes, spheres and capsules keep
    // them: at x scale -2 a box centred at x = 1 doubles in width and sits at x = -2.
    const Vector3 s = Abs(scale);
    r.offset.setIdentity();
    r.volume = 0;
    // The warned flag is shared by all messages of a record, so only the first complaint is
    // logged.
    auto complain = [&](std::string_view what) {
        if (!r.warned) Log::Error("{} on '{}': {}", c.TypeName(), c.entity().Path(), what);
        r.warned = true;
    };

    switch (c.kind()) {
        case Collider::Kind::Box: {
            auto& b = static_cast<BoxCollider&>(c);
            // Written as a negated test so that NaN is reported too.
            if (!(b.size.x >= 0 && b.size.y >= 0 && b.size.z >= 0))
                complain(fmt::format("size must not be negative, got ({}, {}, {}); using its size without signs",
                                     b.size.x, b.size.y, b.size.z));
            // Bullet takes half extents: size 2 at scale 3 gives 3.
            Vector3 half = Vector3::Scale(Abs(b.size), s) * 0.5f;
            half = Vector3::Max(half, {kMinExtent, kMinExtent, kMinExtent});
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // A fifth of the thinnest half extent, up to the cap: 0.05 gives a margin of 0.01,
            // while 1 gives 0.04.
            box->setMargin(std::min(kMaxMargin, 0.2f * std::min({half.x, half.y, half.z})));
            r.shape = std::move(box);
            r.offset.setOrigin(ToBt(Vector3::Scale(b.center, scale)));
            r.volume = 8 * half.x * half.y * half.z;
            return true;
        }
        case Collider::Kind::Sphere: {
            auto& sp = static_cast<SphereCollider&>(c);
            if (!(sp.radius >= 0)) complain(fmt::format("radius must not be negative, got {}", sp.radius));
            // A sphere cannot stretch along one axis, so the largest scale wins: radius 0.5 at
            // scale (1, 3, 2) becomes 1.5.
            float radius = std::max(kMinExtent, std::fabs(sp.radius) * std::max({s.x, s.y, s.z}));
            r.shape = std::make_unique<btSphereShape>(radius);
            r.offset.setOrigin(ToBt(Vector3::Scale(sp.center, scale)));
            r.volume = 4.0f / 3.0f * Mathf::PI * radius * radius * radius;
            return true;
        }
        case Collider::Kind::Capsule: {
            auto& cp = static_cast<CapsuleCollider&>(c);
            int dir = cp.direction;
            if (dir < 0 || dir > 2) {
                complain(fmt::format("direction must be 0 (x), 1 (y) or 2 (z), got {}; using y", cp.direction));
                dir = 1;
            }
            // The radius follows the larger of the two scales across the axis; the height follows
            // the scale along it.
            float across = dir == 0 ? std::max(s.y, s.z) : (dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            float radius = std::max(kMinExtent, std::fabs(cp.radius) * across);
            float height = std::fabs(cp.height) * s[dir];
            // The collider's height includes the round caps, but Bullet wants only the straight
            // part. Height 2 with radius 0.5 leaves 1; height 0.5 with the same radius leaves 0,
            // which is a plain sphere.
            float cylinder = std::max(0.0f, height - 2 * radius);
            if (dir == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (dir == 1)
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            else
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            r.offset.setOrigin(ToBt(Vector3::Scale(cp.center, scale)));
            // The straight part plus two half spheres, which together make one full sphere.
            r.volume = Mathf::PI * radius * radius * (cylinder + 4.0f / 3.0f * radius);
            return true;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<MeshCollider&>(c);
            if (m.triangleCount() == 0) return false;  // SetMesh already said why
            r.meshVertices.reserve(m.vertices().size() * 3);
            for (Vector3 v : m.vertices()) {
                // Scaling the vertices themselves means the shape needs no local scaling.
                Vector3 w = Vector3::Scale(v, scale);
                r.meshVertices.insert(r.meshVertices.end(), {w.x, w.y, w.z});
            }
            r.meshIndices = m.indices();
            // Bullet keeps these pointers and copies nothing, so both arrays must be filled before
            // this line and must not be resized while the shape is in use. The strides are in
            // bytes.
            r.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                m.triangleCount(), r.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(m.vertices().size()), r.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            // The flags ask for a compressed tree and for building it now. The shape does not own
            // the interface, so the record has to keep it alive.
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshInterface.get(), true, true);
            return true;
        }
        case Collider::Kind::HeightField: {
            auto& h = static_cast<HeightFieldCollider&>(c);
            // Two samples each way are the least that make one cell.
            if (h.columns() < 2 || h.rows() < 2) return false;  // SetHeights already said why
            if (!(h.cellSize > 0)) {
                complain(fmt::format("cellSize must be above 0, got {}", h.cellSize));
                return false;
            }
            r.heightData.resize(h.heights().size());
            // Height scale goes into the samples here, which is why the local scaling below leaves
            // y at 1.
            for (size_t i = 0; i < r.heightData.size(); ++i) r.heightData[i] = h.heights()[i] * s.y;
            auto [lo, hi] = std::minmax_element(r.heightData.begin(), r.heightData.end());
            float minH = *lo, maxH = *hi;
            // Flip the quad edges so each cell splits along its (x, z)–(x+1, z+1)
            // diagonal, the one SampleHeight and the ground mesh use.
            auto field = std::make_unique<btHeightfieldTerrainShape>(h.columns(), h.rows(), r.heightData.data(), minH,
                                                                     maxH, 1, true);
            field->setLocalScaling(btVector3(h.cellSize * s.x, 1, h.cellSize * s.z));
            // The accelerator is built from the samples, so they must be final by now.
            field->buildAccelerator();
            r.shape = std::move(field);
            // Bullet centres the grid on its middle sample and on (min + max) / 2 in height.
            Vector3 middle{(h.columns() - 1) * 0.5f * h.cellSize * s.x, (minH + maxH) * 0.5f,
                           (h.rows() - 1) * 0.5f * h.cellSize * s.z};
            // Moving by the middle puts the first sample's corner back at the origin: 5 columns
            // with cells of 2 at scale 1 shift x by 4, and heights from 0 to 10 shift y by 5.
            r.offset.setOrigin(ToBt(Vector3::Scale(h.origin, s) + middle));
            return true;
        }
        // A wheel succeeds without a shape being made, so a true result does not promise one.
        case Collider::Kind::Wheel:
            return true;
    }
    return false;
}

}  // namespace sky::detail
