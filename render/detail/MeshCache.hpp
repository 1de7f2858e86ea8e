#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace sky {
class Mesh;
}

namespace sky::detail {

// A mesh as the GPU holds it: a vertex array over its own vertex and index
// buffers. Attributes 3..6 of the array take per-instance matrices; the
// caller points them into its instance buffer before each draw.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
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

    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded mesh, or null for one with nothing to draw.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh, int frame);
    // Frees the buffers of meshes that are gone or were not drawn for a while.
    void Collect(int frame);
    void Release();

    int size() const { return static_cast<int>(entries_.size()); }
    int uploads() const { return uploads_; }  // since the last ResetCounters
    void ResetCounters() { uploads_ = 0; }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> entries_;
    int uploads_ = 0;
};

}  // namespace sky::detail
