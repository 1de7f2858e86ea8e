#pragma once
#include <span>
#include <vector>

#include "engine/gfx/Matrix4x4.hpp"
#include "engine/gfx/Mesh.hpp"
#include "engine/gfx/Shading.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// Procedural meshes for a low-poly world, all coloured per vertex. Shapes
// are centred on the origin with their axis along y (a torus lies in the
// x–z plane); a height field starts at the origin corner. Flat shading gives
// every triangle its own three vertices and its face normal; smooth shading
// shares vertices along the curved surface. Bad parameters log an error
// that names the parameter and give an empty mesh.
class MeshBuilder {
public:
    // Heights at and above `fromHeight` take `color` (until the next band).
    struct HeightBand {
        float fromHeight = 0;
        Color color = Color::white();
    };
    // Samples on a square lattice: heights[z * countX + x] at (x·cellSize, h, z·cellSize).
    struct HeightGrid {
        int countX = 0;
        int countZ = 0;
        float cellSize = 1;
        std::vector<float> heights;
        float At(int x, int z) const { return heights[static_cast<std::size_t>(z * countX + x)]; }
    };
    // One mesh to merge, placed by `matrix`, its colours multiplied by `tint`.
    struct Part {
        const Mesh* mesh = nullptr;
        Matrix4x4 matrix;
        Color tint = Color::white();
    };

    static Mesh Box(Vector3 size, Color color = Color::white());
    static Mesh Cylinder(float radius, float height, int segments = 12, Color color = Color::white(),
                         Shading shading = Shading::Flat);
    // Base at −height/2, apex at +height/2.
    static Mesh Cone(float radius, float height, int segments = 12, Color color = Color::white(),
                     Shading shading = Shading::Flat);
    static Mesh Sphere(float radius, int segments = 12, int rings = 8, Color color = Color::white(),
                       Shading shading = Shading::Flat);
    // `radius` from the centre to the middle of the tube.
    static Mesh Torus(float radius, float tubeRadius, int segments = 16, int tubeSegments = 8,
                      Color color = Color::white(), Shading shading = Shading::Flat);
    // A flat sheet in the x–z plane facing up: size.x along x, size.y along z.
    static Mesh Grid(Vector2 size, int cellsX, int cellsZ, Color color = Color::white());
    // Terrain from a height grid, coloured by height (sand, grass, rock…);
    // with flat shading each face takes the colour of its mean height.
    static Mesh HeightField(const HeightGrid& grid, const std::vector<HeightBand>& bands = {},
                            Shading shading = Shading::Flat);
    // The band colour for a height: the highest band whose fromHeight ≤
    // height; below every band the lowest one; white with no bands.
    static Color ColorForHeight(const std::vector<HeightBand>& bands, float height);

    // Every triangle with its own vertices and its face normal.
    static Mesh Flatten(const Mesh& mesh);
    // Moves, turns and scales the geometry itself; normals follow, and a
    // mirroring matrix flips the winding so faces still point out.
    static void Transform(Mesh& mesh, const Matrix4x4& m);
    static void Transform(Mesh& mesh, Vector3 position, Quaternion rotation = Quaternion::identity(),
                          Vector3 scale = Vector3::one());
    static Mesh Transformed(const Mesh& mesh, const Matrix4x4& m);
    // One mesh from many: vertex colours kept (times each part's tint), uv
    // kept when any part has it (zeros for the others), normals computed for
    // parts that have none.
    static Mesh Merge(std::span<const Part> parts);
};

}  // namespace sky
