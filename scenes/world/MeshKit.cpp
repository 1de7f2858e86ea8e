#include "scenes/world/MeshKit.hpp"

#include "engine/gfx/Matrix4x4.hpp"

namespace sky {

MeshKit& MeshKit::Add(Mesh mesh, Vector3 position, Vector3 euler, Vector3 scale) {
    meshes_.push_back(std::move(mesh));
    parts_.push_back({&meshes_.back(), Matrix4x4::TRS(position, Quaternion::Euler(euler), scale), Color::white()});
    return *this;
}

MeshKit& MeshKit::Box(Vector3 size, Color color, Vector3 position, Vector3 euler) {
    return Add(MeshBuilder::Box(size, color), position, euler);
}

MeshKit& MeshKit::Cylinder(float radius, float height, Color color, Vector3 position, Vector3 euler, int segments) {
    return Add(MeshBuilder::Cylinder(radius, height, segments, color), position, euler);
}

MeshKit& MeshKit::Cone(float radius, float height, Color color, Vector3 position, Vector3 euler, int segments) {
    return Add(MeshBuilder::Cone(radius, height, segments, color), position, euler);
}

MeshKit& MeshKit::Sphere(float radius, Color color, Vector3 position, Vector3 scale, int segments, int rings) {
    return Add(MeshBuilder::Sphere(radius, segments, rings, color), position, {}, scale);
}

MeshKit& MeshKit::GableRoof(float width, float depth, float height, Color color, Vector3 eaves, float yaw) {
    // A three-sided cylinder is a prism: its first corner points along the
    // ring's x, which the roll turns upward; the other two corners sit
    // half a radius below the middle, 0.866 of a radius to either side.
    Mesh prism = MeshBuilder::Cylinder(1, 1, 3, color);
    Vector3 scale{height / 1.5f, width, depth * 0.5f / 0.866f};
    Quaternion turn = Quaternion::Euler(0, yaw, 0) * Quaternion::Euler(0, 0, 90);
    Vector3 lift = Quaternion::Euler(0, yaw, 0) * Vector3{0, height / 3.0f, 0};
    meshes_.push_back(std::move(prism));
    parts_.push_back({&meshes_.back(), Matrix4x4::TRS(eaves + lift, turn, scale), Color::white()});
    return *this;
}

Mesh MeshKit::Build(const char* name, bool isStatic) const {
    Mesh m = MeshBuilder::Merge(parts_);
    m.name = name;
    m.isStatic = isStatic;
    return m;
}

}  // namespace sky
