/*
 * Draws each frame in OnRender and owns the passes, mesh cache and profiler it draws with. The
 * first OnRender builds the GL objects and settles state_ as Ready or Failed; only Ready draws.
 * The interface is prepared first, because its result helps decide whether the picture changed at
 * all. A frame that goes ahead draws the cameras in list order, then the interface over them, with
 * one set of counters passed through to feed the profile and stats.
 */
#include "render/GlRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "render/detail/FrameSignature.hpp"
#include "render/detail/GlProgram.hpp"
#include "render/detail/MeshCache.hpp"
#include "render/detail/PassProfiler.hpp"
#include "render/detail/UiPass.hpp"
#include "render/detail/WorldPass.hpp"

namespace sky {

GlRenderer::GlRenderer()
    : meshes_(std::make_unique<detail::MeshCache>()),
      world_(std::make_unique<detail::WorldPass>()),
      ui_(std::make_unique<detail::UiPass>()),
      profiler_(std::make_unique<detail::PassProfiler>()) {
    // The world pass holds a plain pointer to the profiler, so it must be set again whenever
    // either object is replaced, as AbandonContext does.
    world_->profiler = profiler_.get();
}

GlRenderer::~GlRenderer() { Shutdown(); }

void GlRenderer::SetDrawableSize(int width, int height) {
    width_ = width;
    height_ = height;
}

int GlRenderer::drawableWidth() const { return width_ > 0 ? width_ : Screen::width(); }
int GlRenderer::drawableHeight() const { return height_ > 0 ? height_ : Screen::height(); }

void GlRenderer::SetFontFiles(std::string regular, std::string bold) {
    // The first frame hands the font paths to the interface pass, so a later change would have no
    // effect.
    if (state_ != State::Fresh) {
        Log::Warning("Renderer: fonts can only be chosen before the first frame; keeping {}", regularFont_);
        return;
    }
    regularFont_ = std::move(regular);
    boldFont_ = std::move(bold);
}

bool GlRenderer::Initialise() {
    int version = epoxy_gl_version();
    // The version is major times ten plus minor, so 33 means 3.3. OpenGL ES is refused whatever
    // its number.
    if (version < 33 || !epoxy_is_desktop_gl()) {
        Log::Error("Renderer: needs desktop OpenGL 3.3 or newer, the context offers {} {}.{}; nothing will be drawn",
                   epoxy_is_desktop_gl() ? "OpenGL" : "OpenGL ES", version / 10, version % 10);
        return false;
    }
    if (!world_->Init() || !ui_->Init(regularFont_, boldFont_)) {
        Log::Error("Renderer: could not build its shaders; nothing will be drawn");
        // One pass may have succeeded before the other failed. Shutdown releases only in the Ready
        // state, so the cleanup has to happen here.
        ReleaseAll();
        return false;
    }
    Log::Info("Renderer: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void GlRenderer::OnRender() {
    if (state_ == State::Fresh) state_ = Initialise() ? State::Ready : State::Failed;
    // Cleared before the early returns, so each of them reports that no picture was drawn.
    drew_ = false;
    if (state_ != State::Ready) return;
    int width = drawableWidth(), height = drawableHeight();
    if (width <= 0 || height <= 0) return;

    std::vector<Camera*> cameras = Camera::allCameras();
    detail::FrameCounters counters;
    // Drawable pixels per screen unit: 2560 over 1280 gives 2. The lower bound of 1 prevents a
    // division by zero.
    Vector2 scale{static_cast<float>(width) / static_cast<float>(std::max(Screen::width(), 1)),
                  static_cast<float>(height) / static_cast<float>(std::max(Screen::height(), 1))};
    const std::uint64_t interface = ui_->Prepare(scale, counters);
    if (skipUnchanged_) {
        detail::FrameSignature signature;
        signature.Add(width);
        signature.Add(height);
        signature.Add(interface);
        signature.AddWorld(cameras, Time::time);
        const bool same = hasDrawn_ && signature.value() == lastSignature_;
        lastSignature_ = signature.value();
        // A redraw request is cleared only once drawing goes ahead, so it survives a frame that
        // returned early for lack of a size.
        if (same && !redrawRequested_) return;
    }
    redrawRequested_ = false;
    hasDrawn_ = true;
    drew_ = true;
    ++frame_;
    // Copied before the passes receive the counters, so the stats report the number as Prepare
    // left it.
    const int uiItems = counters.uiItems;
    stats_ = {};
    meshes_->ResetCounters();
    // The first camera usually clears the whole screen itself; otherwise
    // start from black so nothing of the last frame shows between views.
    bool firstCovers = !cameras.empty() && cameras.front()->rect.x <= 0 && cameras.front()->rect.y <= 0 &&
                       cameras.front()->rect.width >= 1 && cameras.front()->rect.height >= 1 &&
                       (cameras.front()->clearFlags == Camera::ClearFlags::Skybox ||
                        cameras.front()->clearFlags == Camera::ClearFlags::SolidColor);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the depth mask, so state left by the last frame could
    // otherwise limit the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (!firstCovers) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // uses() is a running total; the difference after the passes is this frame's share.
    const long programUses = detail::GlProgram::uses();
    profiler_->BeginFrame(counters);
    for (Camera* camera : cameras) {
        Camera::Rect r = camera->rect;
        auto px = [](float f, int size) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * size)); };
        detail::Viewport vp;
        vp.x = px(r.x, width);
        vp.y = px(r.y, height);
        // Size comes from rounded edges, so neighbouring views meet exactly. At width 1001, two
        // halves get 0..501 and 501..1001; rounding each width alone would give 501 twice, one
        // pixel too many.
        vp.width = px(r.x + r.width, width) - vp.x;
        vp.height = px(r.y + r.height, height) - vp.y;
        world_->Draw(*camera, vp, *meshes_, frame_, Time::time, counters);
    }
    profiler_->Mark(FrameProfile::Pass::Ui, counters);
    ui_->Draw(width, height, counters);
    profiler_->EndFrame(counters, profile_);
    profile_.programChanges = static_cast<int>(detail::GlProgram::uses() - programUses);
    FrameProfile::Publish(profile_);
    meshes_->Collect(frame_);

    stats_.drawCalls = counters.drawCalls;
    stats_.batches = counters.batches;
    stats_.instances = counters.instances;
    stats_.triangles = counters.triangles;
    stats_.particles = counters.particles;
    stats_.lineSegments = counters.lineSegments;
    stats_.uiItems = uiItems;
    stats_.meshUploads = meshes_->uploads();
    stats_.cachedMeshes = meshes_->size();

    // errorReports_ is never reset, so the limit of five covers the renderer's whole life.
    GLenum error = glGetError();
    // A few lines are enough to find the first fault; a broken frame repeats.
    if (error != GL_NO_ERROR && errorReports_ < 5) {
        ++errorReports_;
        Log::Error("Renderer: OpenGL error 0x{:x} during frame {}", error, frame_);
    }
}

void GlRenderer::ReleaseAll() {
    profiler_->Release();
    meshes_->Release();
    world_->Release();
    ui_->Release();
}

void GlRenderer::Shutdown() {
    // Safe to repeat, as the destructor does after an explicit call: the first call leaves the
    // state Closed, and nothing is released twice.
    if (state_ == State::Ready) ReleaseAll();
    state_ = State::Closed;
}

void GlRenderer::AbandonContext() {
    // New passes and an empty cache, with the old names dropped unfreed.
    meshes_ = std::make_unique<detail::MeshCache>();
    world_ = std::make_unique<detail::WorldPass>();
    ui_ = std::make_unique<detail::UiPass>();
    profiler_ = std::make_unique<detail::PassProfiler>();
    world_->profiler = profiler_.get();
    // Closed keeps the destructor from releasing anything and stops OnRender from building the
    // objects again.
    state_ = State::Closed;
}

}  // namespace sky
