/*
 * Checks the procedural mesh builders by measuring the geometry they return. The helpers recompute
 * face normals and centroids from the raw vertex and index arrays, so winding and stored normals
 * are judged independently of the builder. The tests then go through counts and bounds, rejected
 * parameters, height fields with colour bands, merging and transforming. The last one covers the
 * checks inside Mesh itself, which the other tests rely on through Validate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/math/Mathf.hpp"

using namespace sky;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Left unnormalised: its length is twice the triangle's area, which lets the caller recognise
// degenerate faces, and its sign follows the order of the corners.
Vector3 FaceNormal(const Mesh& m, int tri) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    auto k = static_cast<std::size_t>(tri) * 3;
    return Vector3::Cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
}

// The mean of the corners lies inside the triangle, which makes it a fair point at which to ask
// which way is outward.
Vector3 Centroid(const Mesh& m, int tri) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    auto k = static_cast<std::size_t>(tri) * 3;
    return (v[t[k]] + v[t[k + 1]] + v[t[k + 2]]) / 3.0f;
}

// Every face winds so that its normal points away from `outward(centroid)`'s
// origin side, and agrees with the stored normals of its corners.
void ExpectOutward(const Mesh& m, const std::function<Vector3(Vector3)>& outward, const std::string& what) {
    // Has to pass before the indexing below, since a mesh with bad indices or too few normals
    // would be read out of range. A fatal assertion leaves this helper only, and the calling test
    // carries on.
    ASSERT_EQ(m.Validate(), "") << what;
    const auto& n = m.normals();
    const auto& t = m.triangles();
    // Faults are tallied and compared once at the end, so a wholly inverted mesh gives one failure
    // instead of one for each face.
    int wrongWinding = 0, wrongNormals = 0, degenerate = 0;
    for (int i = 0; i < m.triangleCount(); ++i) {
        Vector3 f = FaceNormal(m, i);
        // A face without area has no usable normal, so it is counted and skipped before the
        // direction tests.
        if (f.magnitude() < 1e-7f) {
            ++degenerate;
            continue;
        }
        // A product of zero counts as wrong too, so the outward direction must not lie in the
        // plane of the face.
        if (Vector3::Dot(f, outward(Centroid(m, i))) <= 0) ++wrongWinding;
        for (int c = 0; c < 3; ++c) {
            Vector3 vn = n[t[static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(c)]];
            // Each corner normal must lean to the same side as its face and have unit length.
            // Smooth normals differ from the face normal, so a positive product is enough.
            if (Vector3::Dot(vn, f) <= 0 || std::fabs(vn.magnitude() - 1) > 1e-4f) ++wrongNormals;
        }
    }
    EXPECT_EQ(wrongWinding, 0) << what;
    EXPECT_EQ(wrongNormals, 0) << what;
    EXPECT_EQ(degenerate, 0) << what;
}

// Valid for convex shapes centred on the origin, where the centroid itself points outward from the
// middle.
Vector3 FromCentre(Vector3 p) { return p; }

}  // namespace

TEST(MeshBuilder_Primitives, CountsAndBounds) {
    struct Case {
        std::string name;
        Mesh mesh;
        int vertices;
        int triangles;
        Vector3 min, max;
    };
    const Color c = Color::white();
    // Flat counts are three vertices for each triangle: the cylinder has 16 side and 16 cap
    // triangles, so 32 · 3 = 96. Smooth shapes share vertices but repeat the seam: 8 segments and
    // 4 rings give 9 · 5 = 45. The grid of 5 by 4 cells has 6 · 5 = 30 vertices and 5 · 4 · 2 = 40
    // triangles. Eight segments also put vertices on both the x and z axes, so the round shapes
    // reach their full radius in the bounds.
    std::vector<Case> cases = {
        {"box", MeshBuilder::Box({2, 4, 6}), 24, 12, {-1, -2, -3}, {1, 2, 3}},
        {"cylinder flat", MeshBuilder::Cylinder(1, 2, 8), 96, 32, {-1, -1, -1}, {1, 1, 1}},
        {"cylinder smooth", MeshBuilder::Cylinder(1, 2, 8, c, Shading::Smooth), 38, 32, {-1, -1, -1}, {1, 1, 1}},
        {"cone flat", MeshBuilder::Cone(1, 3, 8), 48, 16, {-1, -1.5f, -1}, {1, 1.5f, 1}},
        {"cone smooth", MeshBuilder::Cone(1, 3, 8, c, Shading::Smooth), 27, 16, {-1, -1.5f, -1}, {1, 1.5f, 1}},
        {"sphere flat", MeshBuilder::Sphere(2, 8, 4), 144, 48, {-2, -2, -2}, {2, 2, 2}},
        {"sphere smooth", MeshBuilder::Sphere(2, 8, 4, c, Shading::Smooth), 45, 48, {-2, -2, -2}, {2, 2, 2}},
        {"torus flat", MeshBuilder::Torus(2, 0.5f, 8, 4), 192, 64, {-2.5f, -0.5f, -2.5f}, {2.5f, 0.5f, 2.5f}},
        {"torus smooth", MeshBuilder::Torus(2, 0.5f, 8, 4, c, Shading::Smooth), 45, 64, {-2.5f, -0.5f, -2.5f},
         {2.5f, 0.5f, 2.5f}},
        {"grid", MeshBuilder::Grid({10, 20}, 5, 4), 30, 40, {-5, 0, -10}, {5, 0, 10}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.mesh.vertexCount(), k.vertices) << k.name;
        EXPECT_EQ(k.mesh.triangleCount(), k.triangles) << k.name;
        EXPECT_EQ(k.mesh.Validate(), "") << k.name;
        // Colours and texture coordinates are stored per vertex, so their arrays must be as long
        // as the vertex array.
        EXPECT_EQ(k.mesh.colors().size(), k.mesh.vertices().size()) << k.name;
        EXPECT_EQ(k.mesh.uv().size(), k.mesh.vertices().size()) << k.name;
        ExpectNear(k.mesh.bounds().min(), k.min, 1e-5f, k.name + " min");
        ExpectNear(k.mesh.bounds().max(), k.max, 1e-5f, k.name + " max");
    }
}

TEST(MeshBuilder_Primitives, FacesWindOutwardInBothShadings) {
    for (Shading s : {Shading::Flat, Shading::Smooth}) {
        std::string tag = s == Shading::Flat ? " flat" : " smooth";
        ExpectOutward(MeshBuilder::Box({1, 2, 3}), FromCentre, "box");
        ExpectOutward(MeshBuilder::Cylinder(1, 3, 7, Color::white(), s), FromCentre, "cylinder" + tag);
        ExpectOutward(MeshBuilder::Cone(2, 1, 9, Color::white(), s), FromCentre, "cone" + tag);
        ExpectOutward(MeshBuilder::Sphere(1, 10, 6, Color::white(), s), FromCentre, "sphere" + tag);
        // Out of a torus is away from the nearest point of its core circle.
        ExpectOutward(MeshBuilder::Torus(3, 1, 12, 6, Color::white(), s),
                      [](Vector3 p) { return p - Vector3{p.x, 0, p.z}.normalized() * 3.0f; }, "torus" + tag);
    }
    // The grid lies in the plane y = 0 through the origin, so a centroid direction would be
    // perpendicular to its normals and fail; up is used instead.
    ExpectOutward(MeshBuilder::Grid({4, 4}, 3, 2), [](Vector3) { return Vector3::up(); }, "grid");
}

TEST(MeshBuilder_Primitives, FlatShadingGivesEveryFaceItsOwnVerticesAndNormal) {
    Mesh m = MeshBuilder::Sphere(1, 6, 4);
    // Six segments and four rings give 2 · 6 · 3 = 36 triangles, hence 108 vertices with none
    // shared.
    ASSERT_EQ(m.vertexCount(), m.triangleCount() * 3);
    for (int i = 0; i < m.triangleCount(); ++i) {
        Vector3 f = FaceNormal(m, i).normalized();
        for (int c = 0; c < 3; ++c) {
            std::uint32_t v = m.triangles()[static_cast<std::size_t>(i * 3 + c)];
            // Unshared vertices are written in triangle order, so the index list simply counts 0,
            // 1, 2 and onwards.
            EXPECT_EQ(v, static_cast<std::uint32_t>(i * 3 + c));
            ExpectNear(m.normals()[v], f, 1e-5f, "face " + std::to_string(i));
        }
    }
}

TEST(MeshBuilder_Primitives, BadParametersLogTheParameterAndGiveAnEmptyMesh) {
    struct Case {
        // The mesh is built through a function so that building happens after the log capture
        // starts; a ready-made mesh would have logged its error too early.
        std::function<Mesh()> make;
        std::string mentions;
    };
    // A 3 by 3 grid needs nine heights and gets eight.
    MeshBuilder::HeightGrid shortGrid{3, 3, 1, std::vector<float>(8, 0)};
    // The count is right here, but entry 2 is not a number, and the message has to name that
    // entry.
    MeshBuilder::HeightGrid nanGrid{2, 2, 1, {0, 0, NAN, 0}};
    std::vector<Case> cases = {
        {[] { return MeshBuilder::Box({1, 0, 1}); }, "size.y"},
        {[] { return MeshBuilder::Sphere(0); }, "radius"},
        {[] { return MeshBuilder::Sphere(1, 8, 1); }, "rings must be at least 2, got 1"},
        {[] { return MeshBuilder::Cylinder(1, 1, 2); }, "segments must be at least 3, got 2"},
        {[] { return MeshBuilder::Cone(1, -2); }, "height"},
        {[] { return MeshBuilder::Torus(1, -1); }, "tubeRadius"},
        {[] { return MeshBuilder::Grid({1, 1}, 0, 1); }, "cellsX"},
        {[&] { return MeshBuilder::HeightField(shortGrid); }, "heights must be countX × countZ = 9 values, got 8"},
        {[&] { return MeshBuilder::HeightField(nanGrid); }, "heights[2]"},
        {[] { return MeshBuilder::HeightField({1, 4, 1, {0, 0, 0, 0}}); }, "countX"},
    };
    for (const Case& k : cases) {
        LogCapture log;
        Mesh m = k.make();
        EXPECT_EQ(m.vertexCount(), 0) << k.mentions;
        EXPECT_EQ(m.triangleCount(), 0) << k.mentions;
        // Exactly one error: the builder stops at the first bad parameter and returns the empty
        // mesh.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << k.mentions;
        // The failure text checks for an empty log first, since reading its first line would
        // otherwise go out of range.
        EXPECT_TRUE(log.Contains(k.mentions)) << (log.lines().empty() ? "no log" : log.lines()[0].text);
    }
}

TEST(MeshBuilder_HeightField, VerticesSitOnTheGridAtTheirHeights) {
    // Three samples along x and two along z, 2.5 apart. Heights are stored row by row with x
    // running fastest, so At(2, 1) is entry 1 · 3 + 2, which is 5.
    MeshBuilder::HeightGrid g{3, 2, 2.5f, {0, 1, 2, 3, 4, 5}};
    Mesh m = MeshBuilder::HeightField(g, {}, Shading::Smooth);
    ASSERT_EQ(m.vertexCount(), 6);
    // Samples are corners, not cells: 3 by 2 samples enclose 2 by 1 cells, with two triangles
    // each.
    EXPECT_EQ(m.triangleCount(), 4);
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 3; ++x)
            ExpectNear(m.vertices()[static_cast<std::size_t>(z * 3 + x)], {x * 2.5f, g.At(x, z), z * 2.5f}, 0,
                       "sample " + std::to_string(x) + "," + std::to_string(z));
    ExpectNear(m.bounds().min(), {0, 0, 0}, 1e-6f, "min");
    // Unlike the centred primitives, the field starts at the origin and extends to (3 - 1) · 2.5 =
    // 5 along x.
    ExpectNear(m.bounds().max(), {5, 5, 2.5f}, 1e-6f, "max");
    ExpectOutward(m, [](Vector3) { return Vector3::up(); }, "height field");
    ExpectOutward(MeshBuilder::HeightField(g), [](Vector3) { return Vector3::up(); }, "flat height field");
}

TEST(MeshBuilder_HeightField, ColoursFollowTheHeightBands) {
    const Color sand = Color::yellow(), grass = Color::green(), rock = Color::gray();
    // A band's number is the height at which it starts. The colour comes from the highest start
    // not above the given height, so 5.9 is still grass and 6 is rock; anything below the lowest
    // start takes the lowest band.
    std::vector<MeshBuilder::HeightBand> bands = {{0, sand}, {2, grass}, {6, rock}};
    struct Case {
        float height;
        Color expected;
    };
    for (Case k : std::vector<Case>{{-5, sand}, {0, sand}, {1.99f, sand}, {2, grass}, {5.9f, grass}, {6, rock}, {99, rock}})
        EXPECT_EQ(MeshBuilder::ColorForHeight(bands, k.height), k.expected) << k.height;
    // The order bands are listed in does not matter.
    std::vector<MeshBuilder::HeightBand> shuffled = {{6, rock}, {0, sand}, {2, grass}};
    EXPECT_EQ(MeshBuilder::ColorForHeight(shuffled, 3), grass);
    // With no bands there is nothing to choose from, and the result is white.
    EXPECT_EQ(MeshBuilder::ColorForHeight({}, 3), Color::white());

    // A beach cell (mean heights 1) next to a hill cell (mean height above 2).
    MeshBuilder::HeightGrid g{3, 2, 1, {1, 1, 4, 1, 1, 4}};
    Mesh flat = MeshBuilder::HeightField(g, bands);
    ASSERT_EQ(flat.triangleCount(), 4);
    for (int i = 0; i < flat.triangleCount(); ++i) {
        float meanHeight = Centroid(flat, i).y;
        // The hill cell has corners of 1, 4, 1 and 4, so one of its triangles averages 2 and the
        // other 3. The first sits exactly on the start of the grass band, which is why the
        // comparison includes equality.
        Color want = meanHeight >= 2 ? grass : sand;
        for (int c = 0; c < 3; ++c) EXPECT_EQ(flat.colors()[static_cast<std::size_t>(i * 3 + c)], want) << i;
    }
    Mesh smooth = MeshBuilder::HeightField(g, bands, Shading::Smooth);
    // Smooth shading shares vertices between faces, so each takes the colour for its own height
    // instead of a face's mean. Entries 1 and 2 are neighbours in the first row, with heights 1
    // and 4.
    EXPECT_EQ(smooth.colors()[2], grass);  // the 4 m sample
    EXPECT_EQ(smooth.colors()[1], sand);
}

TEST(MeshBuilder_Merge, KeepsEachPartsColoursAndPlacesItsGeometry) {
    Mesh red = MeshBuilder::Box({2, 2, 2}, Color::red());
    Mesh blue = MeshBuilder::Box({2, 2, 2}, Color::blue());
    // Has positions and indices but no normals, colours or uv, so Merge must fill those in.
    Mesh bare;
    bare.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    bare.SetTriangles({0, 1, 2});
    // Parts refer to their meshes by pointer, so the meshes must outlive the merge. The last
    // member is a tint.
    std::vector<MeshBuilder::Part> parts = {
        {&red, Matrix4x4::identity(), Color::white()},
        {&blue, Matrix4x4::Translate({10, 0, 0}), Color(1, 1, 1, 0.5f)},
        {&bare, Matrix4x4::Translate({0, 5, 0}), Color::green()},
    };
    Mesh m = MeshBuilder::Merge(parts);
    ASSERT_EQ(m.Validate(), "");
    // Parts are appended in list order, which puts the red box at 0 to 23, the blue one at 24 to
    // 47 and the bare triangle at 48 to 50.
    ASSERT_EQ(m.vertexCount(), 24 + 24 + 3);
    EXPECT_EQ(m.triangleCount(), 12 + 12 + 1);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(m.colors()[static_cast<std::size_t>(i)], Color::red());
    // The tint multiplies the stored colour: blue (0, 0, 1, 1) times (1, 1, 1, 0.5) keeps its hue
    // and halves the alpha.
    for (int i = 24; i < 48; ++i) EXPECT_EQ(m.colors()[static_cast<std::size_t>(i)], Color(0, 0, 1, 0.5f));
    // Without stored colours the part takes the tint as it is.
    for (int i = 48; i < 51; ++i) EXPECT_EQ(m.colors()[static_cast<std::size_t>(i)], Color::green());
    // The part without uv gets zeros, the part without normals gets its face normal.
    EXPECT_EQ(m.uv().size(), 51u);
    // Edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1).
    ExpectNear(m.normals()[48], {0, 0, -1}, 1e-6f, "computed normal");
    ExpectNear(m.bounds().min(), {-1, -1, -1}, 1e-6f, "min");
    // The 11 comes from the box moved by 10, the 6 from the triangle raised by 5, and the 1 from
    // the boxes' half size.
    ExpectNear(m.bounds().max(), {11, 6, 1}, 1e-6f, "max");
    // The second box's triangles index its own vertices, which sit at x = 9..11.
    for (std::size_t k = 36; k < 72; ++k) {
        // Entries 36 to 71 are the second box's 12 triangles. Its indices must be raised by the 24
        // vertices before it, or they would draw the first box again.
        EXPECT_GE(m.triangles()[k], 24u);
        EXPECT_GE(m.vertices()[m.triangles()[k]].x, 9.0f - 1e-5f);
    }
}

TEST(MeshBuilder_Transform, MirroringKeepsFacesOutwardAndNormalsFollowScale) {
    // A mirror would turn every face inside out unless the winding flips with it.
    Mesh box = MeshBuilder::Transformed(MeshBuilder::Box({1, 1, 1}), Matrix4x4::Scale({-1, 1, 1}));
    // Checks the stored normals as well as the winding, so flipping one without the other would
    // fail.
    ExpectOutward(box, FromCentre, "mirrored box");

    // A sphere stretched three times along x: normals follow the ellipsoid's
    // gradient (x/9, y, z), not the stretched sphere normals.
    Mesh s = MeshBuilder::Sphere(1, 12, 8, Color::white(), Shading::Smooth);
    MeshBuilder::Transform(s, {5, 0, 0}, Quaternion::identity(), {3, 1, 1});
    for (std::size_t i = 0; i < s.vertices().size(); ++i) {
        Vector3 p = s.vertices()[i] - Vector3{5, 0, 0};
        // A unit-sphere point (0.6, 0.8, 0) moves to (1.8, 0.8, 0), and its normal leans towards
        // (0.2, 0.8, 0): x is divided by the scale where the position is multiplied by it. The
        // offset of 5 was taken off first because moving a shape does not turn its normals.
        Vector3 grad = Vector3{p.x / 9.0f, p.y, p.z}.normalized();
        if (grad.magnitude() == 0) continue;
        ExpectNear(s.normals()[i], grad, 1e-4f, "vertex " + std::to_string(i));
    }
    ExpectNear(s.bounds().center, {5, 0, 0}, 1e-5f, "centre");
    EXPECT_NEAR(s.bounds().extents.x, 3, 1e-5f);

    Mesh turned = MeshBuilder::Box({2, 1, 1});
    MeshBuilder::Transform(turned, {}, Quaternion::Euler(0, 90, 0));
    // A quarter turn about y swaps the x and z sizes, so the half sizes 1 and 0.5 change places
    // and the bounds must have been recomputed.
    EXPECT_NEAR(turned.bounds().extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.bounds().extents.z, 1, 1e-5f);
}

TEST(Mesh_Triangles, RejectsIndicesPastTheVerticesAndPartialTriangles) {
    Mesh m("probe");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // A valid list goes in first, so the rejected calls below have something to leave untouched.
    ASSERT_TRUE(m.SetTriangles({0, 2, 1}));
    LogCapture log;
    // Three vertices allow indices 0 to 2, so 3 is the first value out of range.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_TRUE(log.Contains("mesh 'probe': SetTriangles: index 3 (entry 2) is past the 3 vertices"));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_TRUE(log.Contains("2 indices is not a whole number of triangles"));
    // Both rejected lists left the earlier triangles in place.
    EXPECT_EQ(m.triangles(), (std::vector<std::uint32_t>{0, 2, 1}));

    std::uint64_t before = m.version();
    m.SetColor(Color::red());
    // The version grows when the mesh's data changes, so a holder of derived data can compare
    // numbers to see that its copy is stale.
    EXPECT_GT(m.version(), before);
    m.SetNormals({{0, 0, 1}});
    // SetNormals accepts a list of the wrong length, and the mismatch shows up in Validate; an
    // empty string from it means no problem was found.
    EXPECT_EQ(m.Validate(), "normals: 1 for 3 vertices");
}
