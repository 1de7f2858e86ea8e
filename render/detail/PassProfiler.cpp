#include "render/detail/PassProfiler.hpp"

#include <algorithm>
#include <chrono>

#include "engine/gfx/Material.hpp"
#include "engine/gfx/Mesh.hpp"
#include "render/detail/WorldPass.hpp"

namespace sky::detail {
namespace {

GLuint Take(std::vector<GLuint>& free) {
    if (free.empty()) {
        GLuint q = 0;
        glGenQueries(1, &q);
        return q;
    }
    GLuint q = free.back();
    free.pop_back();
    return q;
}

}  // namespace

FrameProfile::Pass PassProfiler::PassOf(const RenderRegistry::Batch& batch) {
    static const int waveHeight = Material::PropertyToID("_WaveHeight");
    const Material* m = batch.material;
    if (m && m->transparent) return FrameProfile::Pass::Transparent;
    if (m && m->GetFloat(waveHeight) > 0) return FrameProfile::Pass::Water;
    // The islands and the towns are baked into static meshes at load.
    if (batch.mesh && batch.mesh->isStatic) return FrameProfile::Pass::Terrain;
    return FrameProfile::Pass::Objects;
}

void PassProfiler::BeginFrame(const FrameCounters& counters) {
    profile_ = {};
    open_ = false;
    measuring_ = FrameProfile::measuring();
    profile_.measured = measuring_;
    drawCallsAt_ = counters.drawCalls;
    trianglesAt_ = counters.triangles;
    if (measuring_) {
        // What a finish costs with nothing to draw (waking the rasteriser's
        // threads), taken off each stretch so many short ones are not overcounted.
        glFinish();
        const auto t = std::chrono::steady_clock::now();
        glFinish();
        finishMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }
}

void PassProfiler::Close(const FrameCounters& counters) {
    if (!open_) return;
    open_ = false;
    FrameProfile::Cost& c = profile_[pass_];
    c.drawCalls += counters.drawCalls - drawCallsAt_;
    c.triangles += counters.triangles - trianglesAt_;
    if (measuring_) {
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openedAt_).count();
        c.gpuMs += std::max(0.0, ms - finishMs_);
    }
}

void PassProfiler::Mark(FrameProfile::Pass pass, const FrameCounters& counters) {
    if (open_ && pass == pass_) return;
    Close(counters);
    open_ = true;
    pass_ = pass;
    drawCallsAt_ = counters.drawCalls;
    trianglesAt_ = counters.triangles;
    if (measuring_) {
        // A software rasteriser works behind the API and its timer queries
        // say little; finishing each stretch on both sides times the real
        // work, and keeps each pixel count to the one stretch it belongs to.
        glFinish();
        openedAt_ = std::chrono::steady_clock::now();
        Stretch s{pass, Take(freeQueries_)};
        glBeginQuery(GL_SAMPLES_PASSED, s.samples);
        stretches_.push_back(s);
    }
}

void PassProfiler::Stop(const FrameCounters& counters) { Close(counters); }

void PassProfiler::EndFrame(const FrameCounters& counters, FrameProfile& out) {
    Close(counters);
    for (const Stretch& s : stretches_) {
        GLuint64 samples = 0;
        glGetQueryObjectui64v(s.samples, GL_QUERY_RESULT, &samples);
        profile_[s.pass].pixels += static_cast<std::int64_t>(samples);
        freeQueries_.push_back(s.samples);
    }
    stretches_.clear();
    out = profile_;
}

void PassProfiler::Release() {
    for (const Stretch& s : stretches_) freeQueries_.push_back(s.samples);
    stretches_.clear();
    if (!freeQueries_.empty()) glDeleteQueries(static_cast<GLsizei>(freeQueries_.size()), freeQueries_.data());
    freeQueries_.clear();
    open_ = false;
}

}  // namespace sky::detail
