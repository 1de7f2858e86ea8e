/*
 * Generates basic shapes and height fields as meshes, and flattens, transforms and merges finished
 * ones. Each generator checks its parameters first; a bad one is logged and gives back an empty
 * mesh with the shape's name. Otherwise vertices and indices gather in a Builder, whose Build
 * fills the Mesh in the order its checks need. The round shapes are made with smooth normals and
 * then pass through Shade, which calls Flatten for flat shading. Triangles are ordered so that
 * cross(b - a, c - a) points out of the surface.
 */
#include "engine/gfx/MeshBuilder.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {
namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// Collects shared vertices and indices, then hands them to a Mesh.
struct Builder {
    // Add grows these three together, so one index names a vertex's position, normal and uv.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;

    std::uint32_t Add(Vector3 p, Vector3 normal, Vector2 texcoord) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(texcoord);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { t.insert(t.end(), {a, b, c}); }

    Mesh Build(const char* name, Color color) {
        Mesh m(name);
        // Sized before v is moved away below. The moves empty the Builder, so Build is meant to be
        // called once.
        std::vector<Color> colors(v.size(), color);
        // Vertices go in before the triangles, because SetTriangles refuses indices past the
        // vertices it finds.
        m.SetVertices(std::move(v));
        m.SetNormals(std::move(n));
        m.SetColors(std::move(colors));
        m.SetUV(std::move(uv));
        m.SetTriangles(std::move(t));
        return m;
    }
};

Mesh Shade(Mesh smooth, Shading shading) {
    // Smooth keeps the shared vertices and their normals; flat gives each triangle its own three.
    return shading == Shading::Flat ? MeshBuilder::Flatten(smooth) : smooth;
}

// Returns false (after logging) when a parameter is out of range.
bool Check(bool ok, const char* shape, const char* param, const std::string& got, const char* need) {
    if (!ok) Log::Error("MeshBuilder::{}: {} must be {}, got {}", shape, param, need, got);
    return ok;
}
bool Positive(float value, const char* shape, const char* param) {
    // NaN fails the comparison with 0, and infinity fails isfinite.
    return Check(value > 0 && std::isfinite(value), shape, param, fmt::format("{}", value), "a positive number");
}
bool AtLeast(int value, int min, const char* shape, const char* param) {
    return Check(value >= min, shape, param, std::to_string(value), fmt::format("at least {}", min).c_str());
}

// A unit vector in the ground plane: angle 0 is +x and a quarter turn is +z.
Vector3 Ring(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }

// A disc at height y, fanned from its centre, facing up (+1) or down (−1).
void Cap(Builder& b, float y, float radius, int segments, float facing) {
    Vector3 normal{0, facing, 0};
    std::uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    // One vertex more than segments: the last lies on the first, so first + i + 1 below needs no
    // wrap-around. Four segments make 5 rim vertices and 4 triangles.
    for (int i = 0; i <= segments; ++i) {
        Vector3 d = Ring(kTau * static_cast<float>(i) / static_cast<float>(segments));
        // The uv places the rim on a circle of radius 0.5 about the middle of the texture; the +x
        // point gets (1, 0.5).
        b.Add(d * radius + Vector3{0, y, 0}, normal, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        // With neighbouring rim points at +x and +z, cross(+z, +x) is +y, so the later point comes
        // first on a disc facing up. Facing down swaps the two.
        if (facing > 0)
            b.Tri(centre, first + i + 1, first + i);
        else
            b.Tri(centre, first + i, first + i + 1);
    }
}

}  // namespace

Mesh MeshBuilder::Box(Vector3 size, Color color) {
    if (!Positive(size.x, "Box", "size.x") || !Positive(size.y, "Box", "size.y") ||
        !Positive(size.z, "Box", "size.z"))
        return Mesh("Box");
    Vector3 h = size * 0.5f;
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            // The other two axes in cyclic order; for y they are z and x.
            Vector3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
            // The normal has one non-zero component, so this picks the half size along it. A box
            // of size (2, 4, 6) has its top face centred at (0, 2, 0).
            Vector3 c = Vector3::Scale(n, h);
            Vector3 du = Vector3::Scale(u, h), dw = Vector3::Scale(w, h);
            Vector3 p[4] = {c - du - dw, c - du + dw, c + du + dw, c + du - dw};
            const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            std::uint32_t i[4];
            // Each face gets its own 4 vertices, 24 in all, because a corner shared between faces
            // could hold just one normal and would blur the edges.
            for (int k = 0; k < 4; ++k) i[k] = b.Add(p[k], n, uv[k]);
            // The same corner order faces opposite ways on the two sides of an axis.
            if (Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), n) > 0) {
                b.Tri(i[0], i[1], i[2]);
                b.Tri(i[0], i[2], i[3]);
            } else {
                b.Tri(i[0], i[2], i[1]);
                b.Tri(i[0], i[3], i[2]);
            }
        }
    return b.Build("Box", color);
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments, Color color, Shading shading) {
    if (!Positive(radius, "Cylinder", "radius") || !Positive(height, "Cylinder", "height") ||
        !AtLeast(segments, 3, "Cylinder", "segments"))
        return Mesh("Cylinder");
    float h = height * 0.5f;
    Builder b;
    // The last column repeats the first in position but has u = 1, so the texture does not run
    // backwards over the final segment.
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        Vector3 d = Ring(kTau * u);
        b.Add(d * radius + Vector3{0, -h, 0}, d, {u, 0});
        b.Add(d * radius + Vector3{0, h, 0}, d, {u, 1});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        // Column i holds its bottom vertex at 2i and its top at 2i + 1, so for i = 1 these are 2,
        // 3, 4 and 5.
        std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        b.Tri(b0, t0, t1);
        b.Tri(b0, t1, b1);
    }
    // The caps add rim vertices of their own, as their normals point along y and those of the side
    // point outwards.
    Cap(b, h, radius, segments, 1);
    Cap(b, -h, radius, segments, -1);
    return Shade(b.Build("Cylinder", color), shading);
}

Mesh MeshBuilder::Cone(float radius, float height, int segments, Color color, Shading shading) {
    if (!Positive(radius, "Cone", "radius") || !Positive(height, "Cone", "height") ||
        !AtLeast(segments, 3, "Cone", "segments"))
        return Mesh("Cone");
    float h = height * 0.5f;
    auto slope = [&](float angle) {
        Vector3 d = Ring(angle);
        // The side runs from rim to apex by -radius outwards and +height up, and (height, radius)
        // is perpendicular to that. Radius 3 and height 4 give 0.8 outwards and 0.6 up.
        return Vector3{d.x * height, radius, d.z * height}.normalized();
    };
    Builder b;
    // The rim goes in first, so rim vertex i has index i in the triangles below.
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        b.Add(Ring(kTau * u) * radius + Vector3{0, -h, 0}, slope(kTau * u), {u, 0});
    }
    // One apex per segment: its normal is the slope in the middle of the segment.
    std::uint32_t apex = static_cast<std::uint32_t>(b.v.size());
    for (int i = 0; i < segments; ++i) {
        float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        b.Add({0, h, 0}, slope(kTau * u), {u, 1});
    }
    // Segment i joins rim vertices i and i + 1 to its own apex vertex. All the apex vertices share
    // one position and differ in normal and uv.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) b.Tri(i, apex + i, i + 1);
    Cap(b, -h, radius, segments, -1);
    return Shade(b.Build("Cone", color), shading);
}

Mesh MeshBuilder::Sphere(float radius, int segments, int rings, Color color, Shading shading) {
    if (!Positive(radius, "Sphere", "radius") || !AtLeast(segments, 3, "Sphere", "segments") ||
        !AtLeast(rings, 2, "Sphere", "rings"))
        return Mesh("Sphere");
    Builder b;
    // A row has segments + 1 vertices, the last repeating the first for the texture seam.
    auto index = [&](int i, int j) { return static_cast<std::uint32_t>(j * (segments + 1) + i); };
    for (int j = 0; j <= rings; ++j) {
        // Runs from 0 at the top pole to PI at the bottom; with 2 rings the middle row is the
        // equator.
        float theta = Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            // The ring shrinks by the sine while the height follows the cosine, so d has length 1
            // and serves as the normal too.
            Vector3 d = Ring(kTau * u) * std::sin(theta) + Vector3{0, std::cos(theta), 0};
            b.Add(d * radius, d, {u, 1.0f - static_cast<float>(j) / static_cast<float>(rings)});
        }
    }
    // In total this makes 2 * segments * (rings - 1) triangles: 3 segments and 2 rings give 6.
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            // Row j is above row j + 1; the pole rows collapse to a point, so
            // their bands need one triangle per segment, not two.
            if (j > 0) b.Tri(index(i, j + 1), index(i, j), index(i + 1, j));
            if (j < rings - 1) b.Tri(index(i, j + 1), index(i + 1, j), index(i + 1, j + 1));
        }
    return Shade(b.Build("Sphere", color), shading);
}

Mesh MeshBuilder::Torus(float radius, float tubeRadius, int segments, int tubeSegments, Color color,
                        Shading shading) {
    if (!Positive(radius, "Torus", "radius") || !Positive(tubeRadius, "Torus", "tubeRadius") ||
        !AtLeast(segments, 3, "Torus", "segments") || !AtLeast(tubeSegments, 3, "Torus", "tubeSegments"))
        return Mesh("Torus");
    Builder b;
    // Both directions repeat their first vertices at the end, so a ring of the tube takes
    // tubeSegments + 1 entries and neither index has to wrap.
    auto index = [&](int i, int j) { return static_cast<std::uint32_t>(i * (tubeSegments + 1) + j); };
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        Vector3 d = Ring(kTau * u);
        for (int j = 0; j <= tubeSegments; ++j) {
            float v = static_cast<float>(j) / static_cast<float>(tubeSegments);
            Vector3 n = d * std::cos(kTau * v) + Vector3{0, std::sin(kTau * v), 0};
            // d * radius is the centre of the tube and n points from there to the surface. With
            // radius 5 and tubeRadius 1, v = 0 lies 6 from the axis and v = 0.5 lies 4 from it.
            b.Add(d * radius + n * tubeRadius, n, {u, v});
        }
    }
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < tubeSegments; ++j) {
            b.Tri(index(i, j), index(i, j + 1), index(i + 1, j + 1));
            b.Tri(index(i, j), index(i + 1, j + 1), index(i + 1, j));
        }
    return Shade(b.Build("Torus", color), shading);
}

Mesh MeshBuilder::Grid(Vector2 size, int cellsX, int cellsZ, Color color) {
    if (!Positive(size.x, "Grid", "size.x") || !Positive(size.y, "Grid", "size.y") ||
        !AtLeast(cellsX, 1, "Grid", "cellsX") || !AtLeast(cellsZ, 1, "Grid", "cellsZ"))
        return Mesh("Grid");
    Builder b;
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cellsX);
            float v = static_cast<float>(j) / static_cast<float>(cellsZ);
            // Centred on the origin, with size.y measured along z. A size.x of 10 in 4 cells puts
            // vertices at x = -5, -2.5, 0, 2.5 and 5.
            b.Add({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vector3::up(), {u, v});
        }
    auto index = [&](int i, int j) { return static_cast<std::uint32_t>(j * (cellsX + 1) + i); };
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            // The first edge runs along +z and the next corner lies towards +x, so the cross
            // product points up.
            b.Tri(index(i, j), index(i, j + 1), index(i + 1, j + 1));
            b.Tri(index(i, j), index(i + 1, j + 1), index(i + 1, j));
        }
    return b.Build("Grid", color);
}

Color MeshBuilder::ColorForHeight(const std::vector<HeightBand>& bands, float height) {
    if (bands.empty()) return Color::white();
    const HeightBand* lowest = &bands.front();
    const HeightBand* pick = nullptr;
    // The bands may come in any order. Of those starting at or below the height the highest wins,
    // and the later one on a tie. With bands from 0, 10 and 50, height 12 takes the one from 10,
    // and height -3 falls back to the lowest.
    for (const HeightBand& band : bands) {
        if (band.fromHeight < lowest->fromHeight) lowest = &band;
        if (band.fromHeight <= height && (!pick || band.fromHeight >= pick->fromHeight)) pick = &band;
    }
    return pick ? pick->color : lowest->color;
}

Mesh MeshBuilder::HeightField(const HeightGrid& g, const std::vector<HeightBand>& bands, Shading shading) {
    if (!AtLeast(g.countX, 2, "HeightField", "countX") || !AtLeast(g.countZ, 2, "HeightField", "countZ") ||
        !Positive(g.cellSize, "HeightField", "cellSize"))
        return Mesh("HeightField");
    // The counts are known to be at least 2 by now, so the casts keep their values, and
    // multiplying as size_t leaves more room than int.
    std::size_t expected = static_cast<std::size_t>(g.countX) * static_cast<std::size_t>(g.countZ);
    if (!Check(g.heights.size() == expected, "HeightField", "heights", fmt::format("{} values", g.heights.size()),
               fmt::format("countX × countZ = {} values", expected).c_str()))
        return Mesh("HeightField");
    // Stops at the first height that is NaN or infinite, before it can reach the bounds and
    // normals.
    for (std::size_t k = 0; k < g.heights.size(); ++k)
        if (!Check(std::isfinite(g.heights[k]), "HeightField", fmt::format("heights[{}]", k).c_str(),
                   fmt::format("{}", g.heights[k]), "a finite number"))
            return Mesh("HeightField");

    // Unlike Grid, the field starts at the origin and extends along +x and +z: 3 columns with
    // cellSize 2 stand at x = 0, 2 and 4. The upward normals are placeholders that both shading
    // paths below replace.
    Builder b;
    for (int j = 0; j < g.countZ; ++j)
        for (int i = 0; i < g.countX; ++i)
            b.Add({static_cast<float>(i) * g.cellSize, g.At(i, j), static_cast<float>(j) * g.cellSize}, Vector3::up(),
                  {static_cast<float>(i) / static_cast<float>(g.countX - 1),
                   static_cast<float>(j) / static_cast<float>(g.countZ - 1)});
    auto index = [&](int i, int j) { return static_cast<std::uint32_t>(j * g.countX + i); };
    // There is one cell fewer than there are heights in each direction, hence the + 1 in the
    // conditions.
    for (int j = 0; j + 1 < g.countZ; ++j)
        for (int i = 0; i + 1 < g.countX; ++i) {
            b.Tri(index(i, j), index(i, j + 1), index(i + 1, j + 1));
            b.Tri(index(i, j), index(i + 1, j + 1), index(i + 1, j));
        }
    Mesh m = b.Build("HeightField", Color::white());
    if (shading == Shading::Smooth) {
        m.RecalculateNormals();
        std::vector<Color> colors;
        colors.reserve(m.vertices().size());
        // Smooth shading colours each vertex by its own height, so colours blend across a triangle
        // that spans two bands.
        for (const Vector3& p : m.vertices()) colors.push_back(ColorForHeight(bands, p.y));
        m.SetColors(std::move(colors));
        return m;
    }
    Mesh flat = Flatten(m);
    std::vector<Color> colors(flat.vertices().size());
    const auto& v = flat.vertices();
    // Flatten writes the three corners of a triangle one after another, so each step of 3 is one
    // triangle.
    for (std::size_t k = 0; k + 2 < v.size(); k += 3) {
        // The mean height picks one colour for the whole triangle: corners at 0, 3 and 6 use the
        // band for 3.
        Color c = ColorForHeight(bands, (v[k].y + v[k + 1].y + v[k + 2].y) / 3.0f);
        colors[k] = colors[k + 1] = colors[k + 2] = c;
    }
    flat.SetColors(std::move(colors));
    return flat;
}

Mesh MeshBuilder::Flatten(const Mesh& src) {
    const auto& sv = src.vertices();
    const auto& sc = src.colors();
    const auto& suv = src.uv();
    const auto& st = src.triangles();
    // The result has one vertex per index, so a quad of 4 vertices and 2 triangles becomes 6
    // vertices. Source vertices that no triangle uses drop out, and the source normals are not
    // read.
    std::vector<Vector3> v, n;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;
    v.reserve(st.size());
    n.reserve(st.size());
    t.reserve(st.size());
    for (std::size_t k = 0; k + 2 < st.size(); k += 3) {
        Vector3 a = sv[st[k]], b = sv[st[k + 1]], cc = sv[st[k + 2]];
        Vector3 face = Vector3::Cross(b - a, cc - a).normalized();
        for (int corner = 0; corner < 3; ++corner) {
            std::uint32_t s = st[k + static_cast<std::size_t>(corner)];
            // Taken before the push below, so it is the index of the new vertex, and the list runs
            // 0, 1, 2 and so on.
            t.push_back(static_cast<std::uint32_t>(v.size()));
            v.push_back(sv[s]);
            n.push_back(face);
            // A source without colours or uv gives a result without them. Where present, they must
            // have one entry per source vertex, as s indexes them directly.
            if (!sc.empty()) c.push_back(sc[s]);
            if (!suv.empty()) uv.push_back(suv[s]);
        }
    }
    Mesh out(src.name);
    // The result is a new Mesh, so the flag has to be carried over by hand.
    out.isStatic = src.isStatic;
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
    out.SetColors(std::move(c));
    out.SetUV(std::move(uv));
    out.SetTriangles(std::move(t));
    return out;
}

void MeshBuilder::Transform(Mesh& mesh, const Matrix4x4& m) {
    // Changed as a copy and put back through the setters below, which keep bounds and version up
    // to date. Colours and uv stay as they are, since the vertex order does not change.
    std::vector<Vector3> v = mesh.vertices();
    for (Vector3& p : v) p = m.MultiplyPoint3x4(p);
    // Normals go through the inverse transpose, so a squashed box keeps its
    // normals square to its faces.
    Matrix4x4 inv = m.inverse();
    std::vector<Vector3> n = mesh.normals();
    // Row and column of inv are swapped in place of a separate transpose. With scale (2, 1, 1) the
    // normal (0.6, 0.8, 0) becomes (0.3, 0.8, 0) before it is normalized. The matrix must be
    // invertible for this.
    for (Vector3& d : n)
        d = Vector3{inv(0, 0) * d.x + inv(1, 0) * d.y + inv(2, 0) * d.z,
                    inv(0, 1) * d.x + inv(1, 1) * d.y + inv(2, 1) * d.z,
                    inv(0, 2) * d.x + inv(1, 2) * d.y + inv(2, 2) * d.z}
                .normalized();
    std::vector<std::uint32_t> t = mesh.triangles();
    // Mirroring turns the winding round, which would leave faces pointing inwards; swapping two
    // corners turns it back.
    if (m.determinant3x3() < 0)
        for (std::size_t k = 0; k + 2 < t.size(); k += 3) std::swap(t[k + 1], t[k + 2]);
    mesh.SetVertices(std::move(v));
    mesh.SetNormals(std::move(n));
    mesh.SetTriangles(std::move(t));
}

void MeshBuilder::Transform(Mesh& mesh, Vector3 position, Quaternion rotation, Vector3 scale) {
    Transform(mesh, Matrix4x4::TRS(position, rotation, scale));
}

Mesh MeshBuilder::Transformed(const Mesh& mesh, const Matrix4x4& m) {
    Mesh copy = mesh;
    Transform(copy, m);
    return copy;
}

Mesh MeshBuilder::Merge(std::span<const Part> parts) {
    bool anyUv = false;
    std::size_t vertexTotal = 0, indexTotal = 0;
    // A first pass sizes the arrays and finds out whether uv is needed; parts without a mesh add
    // nothing here and are reported in the second pass.
    for (const Part& p : parts)
        if (p.mesh) {
            // One part with uv is enough to give the merged mesh uv, since the array must cover
            // all of its vertices or be empty.
            anyUv = anyUv || !p.mesh->uv().empty();
            vertexTotal += p.mesh->vertices().size();
            indexTotal += p.mesh->triangles().size();
        }
    std::vector<Vector3> v, n;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;
    v.reserve(vertexTotal);
    n.reserve(vertexTotal);
    c.reserve(vertexTotal);
    if (anyUv) uv.reserve(vertexTotal);
    t.reserve(indexTotal);

    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Part& part = parts[k];
        if (!part.mesh) {
            Log::Warning("MeshBuilder::Merge: parts[{}] has no mesh; skipped", k);
            continue;
        }
        // Works on a copy, so the caller's mesh keeps its own frame and normals.
        Mesh placed = *part.mesh;
        // Done before Transform, so that rebuilt normals are turned along with the vertices.
        if (placed.normals().size() != placed.vertices().size()) placed.RecalculateNormals();
        Transform(placed, part.matrix);
        // Read before this part's vertices are appended, so it is the index its vertex 0 will get.
        // After a box of 24 vertices the next part's index 3 becomes 27.
        auto base = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), placed.vertices().begin(), placed.vertices().end());
        n.insert(n.end(), placed.normals().begin(), placed.normals().end());
        const auto& pc = placed.colors();
        // A missing colour counts as white, so such a vertex takes the tint alone.
        for (std::size_t i = 0; i < placed.vertices().size(); ++i)
            c.push_back((i < pc.size() ? pc[i] : Color::white()) * part.tint);
        if (anyUv) {
            const auto& puv = placed.uv();
            // Vertices of a part without uv get a default value, which keeps uv in step with v.
            for (std::size_t i = 0; i < placed.vertices().size(); ++i)
                uv.push_back(i < puv.size() ? puv[i] : Vector2{});
        }
        for (std::uint32_t index : placed.triangles()) t.push_back(base + index);
    }
    // The merged mesh has its own name, and isStatic stays false whatever the parts hold. With no
    // usable parts it is empty.
    Mesh out("Merged");
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
    out.SetColors(std::move(c));
    out.SetUV(std::move(uv));
    out.SetTriangles(std::move(t));
    return out;
}

}  // namespace sky
