#pragma once
#include <deque>
#include <vector>

#include "engine/gfx/MeshBuilder.hpp"

namespace sky {

// Collects primitive shapes placed in one frame and merges them into a
// single mesh, so a house or a plane's fuselage is one draw.
class MeshKit {
public:
    // Each shape is placed by position, rotation (Euler degrees) and scale.
    MeshKit& Add(Mesh mesh, Vector3 position, Vector3 euler = {}, Vector3 scale = Vector3::one());
    MeshKit& Box(Vector3 size, Color color, Vector3 position, Vector3 euler = {});
    MeshKit& Cylinder(float radius, float height, Color color, Vector3 position, Vector3 euler = {},
                      int segments = 10);
    MeshKit& Cone(float radius, float height, Color color, Vector3 position, Vector3 euler = {},
                  int segments = 10);
    MeshKit& Sphere(float radius, Color color, Vector3 position, Vector3 scale = Vector3::one(), int segments = 10,
                    int rings = 6);
    // A gable roof over a width × depth footprint, ridge along x, its eaves at `eaves`.
    MeshKit& GableRoof(float width, float depth, float height, Color color, Vector3 eaves, float yaw = 0);

    bool empty() const { return meshes_.empty(); }
    Mesh Build(const char* name, bool isStatic) const;

private:
    std::deque<Mesh> meshes_;  // a deque keeps each mesh where the parts point
    std::vector<MeshBuilder::Part> parts_;
};

}  // namespace sky
