#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace sky {
class Mesh;
}

namespace sky::detail {

// How a mesh is laid out for the GPU.
enum class MeshLayout {
    // Shared vertices with their normals, drawn through the index buffer.
    Indexed,
    // Every triangle with vertices of its own, each carrying the face's
    // normal and the triangle's other two corners (attributes 7 and 8, for
    // faces the vertex stage moves), so the vertex stage can light a flat
    // face once instead of every pixel working out its slope.
    Faces,
};

// A mesh as the GPU holds it: a vertex array over its own vertex and index
// buffers. Attributes 3..6 of the array take per-instance matrices; the
// caller points them into its instance buffer before each draw.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;          // Indexed only
    GLsizei indexCount = 0;  // indices, or vertices for Faces: three a triangle
    MeshLayout layout = MeshLayout::Indexed;
    std::uint64_t version = 0;
    std::weak_ptr<const Mesh> owner;
    int lastUsedFrame = 0;
};

// Uploads meshes once and again only when their version() moves on. Keyed
// by the mesh's address, with a weak reference to tell a mesh that died and
// a new one born at the same address apart.
class MeshCache {
public:
    static constexpr GLuint kFirstInstanceAttribute = 3;
    static constexpr GLuint kCornerAttribute = 7;  // and 8

    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded mesh, or null for one with nothing to draw.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh, int frame, MeshLayout layout = MeshLayout::Indexed);
    // Frees the buffers of meshes that are gone or were not drawn for a while.
    void Collect(int frame);
    void Release();

    int size() const { return static_cast<int>(entries_[0].size() + entries_[1].size()); }
    int uploads() const { return uploads_; }  // since the last ResetCounters
    void ResetCounters() { uploads_ = 0; }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void UploadFaces(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> entries_[2];  // by layout
    int uploads_ = 0;
};

}  // namespace sky::detail
