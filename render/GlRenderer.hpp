#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/gfx/FrameProfile.hpp"
#include "engine/ui/FontFace.hpp"

namespace sky {

namespace detail {
class MeshCache;
class PassProfiler;
class UiPass;
class WorldPass;
}  // namespace detail

// Draws the current engine's scene with OpenGL 3.3 core: for each camera
// the sky, the opaque world, lines, transparent meshes and particles, then
// the interface on top. The window platform makes it once a context is
// current (engine.System<GlRenderer>()) and tells it the drawable size; GL
// objects are made on the first frame and freed by Shutdown() or the
// destructor, so either must run while that context is still current.
//
// Materials: "_Color", "_EmissionColor" × "_EmissionPower", "_Specular"
// (a sun highlight), and water: a "_WaveHeight" above 0 moves the vertices
// in swells ("_WaveLength", default 24; "_WaveSpeed", default 1.2). A
// renderer whose material or property block sets "_FogMin"/"_FogMax" gets
// its own height fog ("_FogColor", "_FogFalloff", "_FogRelativeWorldOrLocal",
// "_STANDARD_FOG", "_OVERRIDE_FOG_COLOR", "_ANIMATION" and the wave and
// emission fog values). A sky material with "_SunSize" (degrees) shows a sun.
class GlRenderer final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Renderer;
    // What the last frame cost.
    struct Stats {
        int drawCalls = 0;
        int batches = 0;       // mesh batches drawn (one per mesh + material, or per renderer with a block)
        int instances = 0;     // mesh renderers drawn
        int triangles = 0;
        int particles = 0;
        int lineSegments = 0;
        int uiItems = 0;
        int meshUploads = 0;   // meshes sent to the GPU this frame (new or changed)
        int cachedMeshes = 0;  // meshes held on the GPU
    };

    // The faces the interface measures its text with.
    static constexpr const char* kDefaultFont = FontFace::kRegularPath;
    static constexpr const char* kDefaultBoldFont = FontFace::kBoldPath;

    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The framebuffer's size in pixels (it may exceed the window's size on
    // HiDPI screens; the interface is scaled to match). Until set, the
    // screen size of engine/device.
    void SetDrawableSize(int width, int height);
    int drawableWidth() const;
    int drawableHeight() const;
    // Font files for the interface; only before the first frame.
    void SetFontFiles(std::string regular, std::string bold);

    // False until the first frame made the GL objects, and for good when
    // that failed (the log says why).
    bool ready() const { return state_ == State::Ready; }
    const Stats& stats() const { return stats_; }
    // The last frame pass by pass (also published as FrameProfile::Last()).
    const FrameProfile& profile() const { return profile_; }

    // Frames whose picture would be the same as the last one drawn are not
    // drawn again (the window then shows the last one on). Off by default:
    // whoever presents the frames turns it on and asks drewLastFrame().
    void SetSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // The next frame is drawn whatever it holds (a screenshot, an exposed window).
    void RequestRedraw() { redrawRequested_ = true; }
    // The last OnRender drew a picture (false when it was skipped as unchanged).
    bool drewLastFrame() const { return drew_; }

    void OnRender() override;
    // Frees every GL object now (the context must be current).
    void Shutdown();
    // The context is gone already: forget the GL objects without touching GL.
    void AbandonContext();

private:
    enum class State { Fresh, Ready, Failed, Closed };
    bool Initialise();
    void ReleaseAll();

    State state_ = State::Fresh;
    int width_ = 0, height_ = 0;
    int frame_ = 0;
    int errorReports_ = 0;
    bool skipUnchanged_ = false;
    bool redrawRequested_ = false;
    bool drew_ = false;
    bool hasDrawn_ = false;
    std::uint64_t lastSignature_ = 0;
    std::string regularFont_ = kDefaultFont;
    std::string boldFont_ = kDefaultBoldFont;
    Stats stats_;
    FrameProfile profile_;
    std::unique_ptr<detail::MeshCache> meshes_;
    std::unique_ptr<detail::WorldPass> world_;
    std::unique_ptr<detail::UiPass> ui_;
    std::unique_ptr<detail::PassProfiler> profiler_;
};

}  // namespace sky
