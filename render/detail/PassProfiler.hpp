#pragma once
#include <epoxy/gl.h>

#include <chrono>
#include <vector>

#include "engine/gfx/FrameProfile.hpp"
#include "engine/gfx/RenderRegistry.hpp"

namespace sky::detail {

struct FrameCounters;

// Splits a frame's draws into the passes of a FrameProfile: each Mark ends
// the stretch before it (its draws and triangles go to its pass) and opens
// a new one. While FrameProfile is measuring, every stretch also counts the
// pixels it wrote (a samples-passed query, read back when the frame ends)
// and is timed from a finished pipeline to a finished pipeline.
class PassProfiler {
public:
    PassProfiler() = default;
    PassProfiler(const PassProfiler&) = delete;
    PassProfiler& operator=(const PassProfiler&) = delete;

    void BeginFrame(const FrameCounters& counters);
    void Mark(FrameProfile::Pass pass, const FrameCounters& counters);
    // Ends the open stretch; draws after it go to no pass.
    void Stop(const FrameCounters& counters);
    // Reads the queries (this waits for the picture to finish) into `out`'s passes.
    void EndFrame(const FrameCounters& counters, FrameProfile& out);
    void Release();

    // Which pass draws a world batch.
    static FrameProfile::Pass PassOf(const RenderRegistry::Batch& batch);

private:
    struct Stretch {
        FrameProfile::Pass pass;
        GLuint samples = 0;
    };
    void Close(const FrameCounters& counters);

    FrameProfile profile_;
    bool open_ = false;
    bool measuring_ = false;
    FrameProfile::Pass pass_ = FrameProfile::Pass::Sky;
    std::chrono::steady_clock::time_point openedAt_;
    double finishMs_ = 0;
    int drawCallsAt_ = 0;
    long long trianglesAt_ = 0;
    std::vector<Stretch> stretches_;  // this frame's, while measuring
    std::vector<GLuint> freeQueries_;
};

}  // namespace sky::detail
