/*
 * Keeps GPU copies of meshes, in one map for each layout, so a mesh drawn both ways has two
 * entries. Get finds or creates the entry, uploads through Upload or UploadFaces when it is new or
 * out of date, and stamps it with the frame number. Collect uses that stamp and the weak owner
 * reference to decide what to free. Every path that touches buffers needs the GL context current,
 * Release included, since there is no destructor to do it.
 */
#include "render/detail/MeshCache.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/gfx/Mesh.hpp"

namespace sky::detail {
namespace {

// The layout of one vertex in the Indexed buffer. The attribute offsets and the stride come from
// this struct, so its 28 bytes (12 + 12 + 4) must hold no padding.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
};
static_assert(sizeof(Vertex) == 28);

// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. Values outside 0 to 1 are clamped,
// as the cast could not hold them.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A mesh without normals still needs them for smooth shading: the same
// area-weighted sum the engine's RecalculateNormals makes.
std::vector<Vector3> NormalsOf(const Mesh& mesh) {
    if (mesh.normals().size() == mesh.vertices().size()) return mesh.normals();
    std::vector<Vector3> n(mesh.vertices().size());
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // The cross product is as long as twice the triangle's area and is left that way, so
        // larger faces pull harder on the shared normal. Only the sum is normalised.
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        for (int k = 0; k < 3; ++k) n[t[i + static_cast<std::size_t>(k)]] += face;
    }
    for (Vector3& x : n) x = x.normalized();
    return n;
}

// One float attribute: its shader location, how many floats it has, and its byte offset within the
// vertex.
struct FloatAttribute {
    GLuint index;
    GLint count;
    std::size_t offset;
};

// The bound vertex array's layout over the bound buffer: float attributes,
// the colour as bytes in attribute 2, and the four instance-matrix columns,
// which the caller points into its instance buffer before each draw.
template <class V>
void Attributes(std::initializer_list<FloatAttribute> floats, std::size_t colorOffset) {
    for (const FloatAttribute& a : floats) {
        glEnableVertexAttribArray(a.index);
        glVertexAttribPointer(a.index, a.count, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(a.offset));
    }
    glEnableVertexAttribArray(2);
    // Normalised, so the shader sees byte 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<const void*>(colorOffset));
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(MeshCache::kFirstInstanceAttribute + i);
        // A divisor of 1 moves these on once per instance instead of once per vertex, so a whole
        // instance shares one matrix.
        glVertexAttribDivisor(MeshCache::kFirstInstanceAttribute + i, 1);
    }
}

// How long a mesh nobody draws keeps its buffers (a panel shown again soon
// should not upload again).
constexpr int kIdleFrames = 600;

}  // namespace

// The pointer stays good until Collect or Release drops the entry; adding other meshes does not
// move it. A mesh whose triangles are all dropped by UploadFaces still gets an entry, with an
// indexCount of 0.
const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, int frame, MeshLayout layout) {
    if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return nullptr;
    GpuMesh& gpu = entries_[layout == MeshLayout::Faces ? 1 : 0][mesh.get()];
    auto owner = gpu.owner.lock();
    // Three reasons to upload: the entry is new, its mesh died and another now has the address
    // (the lock gives null), or the version moved on. In the last two the existing GL objects are
    // kept and only refilled.
    if (!gpu.vao || owner.get() != mesh.get() || gpu.version != mesh->version()) {
        if (layout == MeshLayout::Faces)
            UploadFaces(*mesh, gpu);
        else
            Upload(*mesh, gpu);
        gpu.owner = mesh;
        gpu.version = mesh->version();
        ++uploads_;
    }
    gpu.lastUsedFrame = frame;
    return &gpu;
}

// Creates the vertex array on first use and afterwards only replaces the buffer contents. The
// attribute setup survives that, because it refers to the buffer object and not to its data.
void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        Attributes<Vertex>({{0, 3, offsetof(Vertex, position)}, {1, 3, offsetof(Vertex, normal)}},
                           offsetof(Vertex, color));
        // The index buffer binding is stored in the vertex array, so this must come while the
        // array is bound. Later uploads get it back just by binding the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    } else {
        glBindVertexArray(gpu.vao);
    }

    const auto& positions = mesh.vertices();
    std::vector<Vector3> normals = NormalsOf(mesh);
    const auto& colors = mesh.colors();
    // Colours count only when there is one for each vertex; otherwise the mesh is white.
    bool hasColors = colors.size() == positions.size();
    std::vector<Vertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = vertices[i];
        v.position[0] = positions[i].x;
        v.position[1] = positions[i].y;
        v.position[2] = positions[i].z;
        v.normal[0] = normals[i].x;
        v.normal[1] = normals[i].y;
        v.normal[2] = normals[i].z;
        Color c = hasColors ? colors[i] : Color::white();
        v.color[0] = Byte(c.r);
        v.color[1] = Byte(c.g);
        v.color[2] = Byte(c.b);
        v.color[3] = Byte(c.a);
    }
    // Unlike the index buffer, this binding is not part of the vertex array, so it has to be set
    // again on each upload.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto& indices = mesh.triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.layout = MeshLayout::Indexed;
    // Unbound so that a later index buffer binding elsewhere does not change this mesh's array.
    glBindVertexArray(0);
}

// Writes the triangles out as plain vertices without an index buffer, so gpu.ibo stays 0. A corner
// is repeated for each triangle that uses it, as the face normals differ.
void MeshCache::UploadFaces(const Mesh& mesh, GpuMesh& gpu) {
    struct Corner {
        float position[3];
        float normal[3];  // the face's, in the mesh's own axes
        float b[3];
        float c[3];
        std::uint8_t color[4];
    };
    // Four groups of three floats make 48 bytes, and the colour adds 4.
    static_assert(sizeof(Corner) == 52);
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        Attributes<Corner>({{0, 3, offsetof(Corner, position)},
                            {1, 3, offsetof(Corner, normal)},
                            {kCornerAttribute, 3, offsetof(Corner, b)},
                            {kCornerAttribute + 1, 3, offsetof(Corner, c)}},
                           offsetof(Corner, color));
    } else {
        glBindVertexArray(gpu.vao);
    }

    const auto& positions = mesh.vertices();
    const auto& colors = mesh.colors();
    const auto& indices = mesh.triangles();
    bool hasColors = colors.size() == positions.size();
    std::vector<Corner> corners;
    // Rounds down to whole triangles: 8 indices make room for 6 corners, matching the loop, which
    // ignores the last two.
    corners.reserve(indices.size() / 3 * 3);
    auto put = [](float* to, Vector3 v) {
        to[0] = v.x;
        to[1] = v.y;
        to[2] = v.z;
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            // The other two in turn, so every corner of the face sees the
            // same winding.
            std::uint32_t self = indices[t + k], b = indices[t + (k + 1) % 3], c = indices[t + (k + 2) % 3];
            // At k = 0 these three are already all the triangle's corners, so a bad index stops it
            // before any corner is written.
            if (self >= positions.size() || b >= positions.size() || c >= positions.size()) break;
            Corner& v = corners.emplace_back();
            put(v.position, positions[self]);
            // For corners 0, 1, 2 the pairs are (1, 2), (2, 0) and (0, 1). Each cross product
            // points the same way, so all three corners carry the same face normal.
            put(v.normal, Vector3::Cross(positions[b] - positions[self], positions[c] - positions[self]).normalized());
            put(v.b, positions[b]);
            put(v.c, positions[c]);
            Color col = hasColors ? colors[self] : Color::white();
            v.color[0] = Byte(col.r);
            v.color[1] = Byte(col.g);
            v.color[2] = Byte(col.b);
            v.color[3] = Byte(col.a);
        }
        // A triangle with a corner out of range is dropped whole.
        corners.resize(corners.size() - corners.size() % 3);
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Corner)), corners.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(corners.size());
    gpu.layout = MeshLayout::Faces;
    glBindVertexArray(0);
}

void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    // Clearing the ids as well makes a second Free harmless, and an entry reset like this would
    // upload again.
    gpu = {};
}

void MeshCache::Collect(int frame) {
    for (auto& entries : entries_)
        for (auto it = entries.begin(); it != entries.end();) {
            // A mesh last used in frame 100 is kept through frame 700 and freed at 701. One whose
            // owner has died goes at once, however recently it was drawn.
            if (it->second.owner.expired() || frame - it->second.lastUsedFrame > kIdleFrames) {
                Free(it->second);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
}

// Frees everything whatever its age. The cache can be used again afterwards: the next Get finds no
// entry and uploads.
void MeshCache::Release() {
    for (auto& entries : entries_) {
        for (auto& [mesh, gpu] : entries) Free(gpu);
        entries.clear();
    }
}

}  // namespace sky::detail
