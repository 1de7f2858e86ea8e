#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Matrix4x4.hpp"
#include "engine/gfx/RenderRegistry.hpp"
#include "render/detail/GlProgram.hpp"
#include "render/detail/PassProfiler.hpp"

namespace sky {
class Material;
class MeshRenderer;
}  // namespace sky

namespace sky::detail {

class MeshCache;

// What a frame cost, summed over the passes.
struct FrameCounters {
    int drawCalls = 0;
    int batches = 0;
    int instances = 0;
    int triangles = 0;
    int particles = 0;
    int lineSegments = 0;
    int uiItems = 0;
};

// A camera's part of the drawable, in pixels from the bottom-left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// Everything one camera sees: sky, opaque meshes (instanced per mesh and
// material), lines, transparent meshes far to near, then particles.
class WorldPass {
public:
    WorldPass() = default;
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    bool Init();
    void Release();
    void Draw(const Camera& camera, Viewport viewport, MeshCache& meshes, int frame, float time,
              FrameCounters& counters);
    // Told which pass each draw belongs to, when set.
    PassProfiler* profiler = nullptr;

private:
    void Mark(FrameProfile::Pass p, const FrameCounters& c) {
        if (profiler) profiler->Mark(p, c);
    }
    struct View {
        const Camera* camera = nullptr;
        int stamp = 0;
        Matrix4x4 view, proj, viewProj;
        Vector3 eye, forward;
        Camera::Frustum frustum;
    };
    struct InstanceRange {
        std::size_t first = 0;
        int upright = 0;   // instances with a positive determinant, first
        int mirrored = 0;  // then the mirrored ones, whose winding flips
    };

    // One build of the world shader with only the features some batch
    // needs, and the locations of the uniforms set for every batch.
    struct WorldProgram {
        GlProgram program;
        GLint color = -1, emission = -1, specular = -1, wave = -1;
        GLint objectFog = -1, objectFogColor = -1, objectFogFlags = -1, objectFogGlow = -1, objectFogWave = -1,
              objectFogFreq = -1;
        int viewStamp = -1;  // the view whose uniforms it holds
    };
    enum Feature : int {
        kWaves = 1,
        kSmooth = 2,
        kObjectFog = 4,
        kSpecular = 8,
        kPointLights = 16,
        kFogLinear = 32,
        kFogExp = 64,
        kFogExp2 = 96,
        kHeightFog = 128,
    };
    // Built on first use; null (logged once) when it does not compile.
    WorldProgram* Variant(int features);

    void Clear(const Camera& camera);
    void DrawSky(const View& v, Viewport vp, FrameCounters& counters);
    // The sky grid's cells that can show, as indices into its corners.
    void SkyCells(const View& v, const Matrix4x4& toWorld, int across, int up);
    void SetViewUniforms(WorldProgram& p, const View& v);
    void SetFogUniforms(GlProgram& p);
    void DrawBatch(const View& v, const RenderRegistry::Batch& batch, const InstanceRange& range, MeshCache& meshes,
                   int frame, FrameCounters& counters);
    void DrawLines(const View& v, FrameCounters& counters);
    void DrawParticles(const View& v, FrameCounters& counters);

    std::unordered_map<int, std::unique_ptr<WorldProgram>> variants_;
    std::unordered_map<int, bool> failedVariants_;
    WorldProgram* current_ = nullptr;
    int viewStamp_ = 0;
    int viewFeatures_ = 0;  // fog and point lights: the same for every batch of a view
    float time_ = 0;
    GlProgram sky_, sun_, particles_, lines_;
    GLuint emptyVao_ = 0;
    GLuint skyVao_ = 0, skyIbo_ = 0;
    std::vector<std::uint32_t> skyIndices_;  // as uploaded
    std::vector<std::uint32_t> skyScratch_;  // this frame's, before they are compared
    std::vector<char> skyFloor_;             // per corner: looks onto the floor
    GLuint instanceVbo_ = 0;
    GLuint particleVao_ = 0, quadVbo_ = 0, particleVbo_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;

    std::vector<RenderRegistry::Batch> batches_;
    std::vector<InstanceRange> ranges_;
    std::vector<std::size_t> opaqueOrder_;
    std::vector<float> opaqueDistance_;
    std::vector<float> instanceData_;
    std::vector<float> particleData_;
    std::vector<float> lineData_;
};

}  // namespace sky::detail
