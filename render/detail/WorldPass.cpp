/*
 * Draws one camera's view of the world with OpenGL. Draw clears the viewport, gathers the
 * registry's batches and puts their matrices into one instance buffer, then draws opaque batches
 * near to far, sky, lines, transparent batches and particles. DrawBatch picks a shader variant
 * from the view's feature bits joined with the material's own, and sends the view's uniforms to a
 * variant when its stamp is out of date. The methods share the bound program in current_, the
 * feature bits, the time and the stamp, so a step that binds another program resets current_. Init
 * has to succeed before Draw, and Release drops what both of them made.
 */
#include "render/detail/WorldPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <numeric>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/Light.hpp"
#include "engine/gfx/LineRenderer.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/ParticleSystem.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "engine/math/Mathf.hpp"
#include "render/detail/MeshCache.hpp"
#include "render/detail/Shaders.hpp"

namespace sky::detail {
namespace {

constexpr std::size_t kMatrixFloats = 16;
// Twelve floats are three groups of four, which is how Init hands them to the shader: position
// with size, colour, velocity with stretch. DrawParticles has to write them in that order.
constexpr std::size_t kParticleFloats = 12;  // position, size, colour, velocity, stretch
constexpr std::size_t kLineFloats = 7;       // position, colour
// The light arrays are uploaded at this full length whatever the number of lights; with more than
// four in the scene, the nearest four are kept.
constexpr int kMaxPointLights = 4;

// The material properties the world shader reads, by id.
struct PropertyIds {
    int color = PropertyTable::ToID("_Color");
    int emission = PropertyTable::ToID("_EmissionColor");
    int emissionPower = PropertyTable::ToID("_EmissionPower");
    int specular = PropertyTable::ToID("_Specular");
    int waveHeight = PropertyTable::ToID("_WaveHeight");
    int waveLength = PropertyTable::ToID("_WaveLength");
    int waveSpeed = PropertyTable::ToID("_WaveSpeed");
    int fogSpace = PropertyTable::ToID("_FogRelativeWorldOrLocal");
    int fogColor = PropertyTable::ToID("_FogColor");
    int fogMin = PropertyTable::ToID("_FogMin");
    int fogMax = PropertyTable::ToID("_FogMax");
    int fogFalloff = PropertyTable::ToID("_FogFalloff");
    int fogEmissionColor = PropertyTable::ToID("_FogEmissionColor");
    int fogEmissionPower = PropertyTable::ToID("_FogEmissionPower");
    int fogEmissionFalloff = PropertyTable::ToID("_FogEmissionFalloff");
    int standardFog = PropertyTable::ToID("_STANDARD_FOG");
    int overrideFogColor = PropertyTable::ToID("_OVERRIDE_FOG_COLOR");
    int animation = PropertyTable::ToID("_ANIMATION");
    int waveSpeedX = PropertyTable::ToID("_FogWaveSpeedX");
    int waveSpeedZ = PropertyTable::ToID("_FogWaveSpeedZ");
    int waveAmplitudeX = PropertyTable::ToID("_FogWaveAmplitudeX");
    int waveAmplitudeZ = PropertyTable::ToID("_FogWaveAmplitudeZ");
    int waveFreqX = PropertyTable::ToID("_FogWaveFreqX");
    int waveFreqZ = PropertyTable::ToID("_FogWaveFreqZ");
    int skySunSize = PropertyTable::ToID("_SunSize");
    int skySunColor = PropertyTable::ToID("_SunColor");
};

// The names are looked up on the first call and kept, so drawing works with ints instead of
// strings, and the property table is not asked for ids during static initialisation.
const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// A material's values as one renderer sees them: its property block first
// (when the batch is that renderer alone), then the shared material.
class Values {
public:
    // Either pointer may be null and neither is owned, so a Values should live no longer than the
    // draw that made it.
    Values(const Material* material, const MeshRenderer* own) : material_(material), own_(own) {}
    bool Has(int id) const {
        if (own_ && (own_->propertyBlock().properties().HasFloat(id) || own_->propertyBlock().properties().HasColor(id)))
            return true;
        return material_ && material_->HasProperty(id);
    }
    // The fallback is returned before either pointer is followed, which is what lets a batch
    // without a material or property block draw with default values.
    float Float(int id, float fallback = 0) const {
        if (!Has(id)) return fallback;
        return own_ ? own_->ResolveFloat(id) : material_->GetFloat(id);
    }
    Color Colour(int id, Color fallback) const {
        if (!Has(id)) return fallback;
        return own_ ? own_->ResolveColor(id) : material_->GetColor(id);
    }

private:
    const Material* material_;
    const MeshRenderer* own_;
};

// glUniform writes to the program in use, so `p` must have been bound with Use() before any of
// these overloads is called.
void Uniform(GlProgram& p, const char* name, Vector3 v) { glUniform3f(p.Uniform(name), v.x, v.y, v.z); }
// Alpha is dropped here; colours that need it are sent with glUniform4f where they are used.
void Uniform(GlProgram& p, const char* name, Color c) { glUniform3f(p.Uniform(name), c.r, c.g, c.b); }
// GL_FALSE means no transposing: m.m has to hold the matrix column by column, the layout DrawBatch
// also relies on for the instance matrices.
void Uniform(GlProgram& p, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.m);
}

// The light named in the settings wins if it is active and enabled; otherwise the registry's first
// directional light is taken. The result can be null, and a null registry is accepted, so callers
// must handle a scene with no sun.
Light* SunLight(const RenderRegistry* registry) {
    Light* sun = RenderSettings::sun.get();
    if (sun && sun->isActiveAndEnabled()) return sun;
    if (registry)
        for (Light* l : registry->lights())
            if (l->type == Light::Type::Directional) return l;
    return nullptr;
}

}  // namespace

// Needs a current GL context. It returns false at the first program that does not build, before
// any buffer or vertex array is made; the other world variants are compiled later, when a batch
// first asks for them.
bool WorldPass::Init() {
    // The plainest variant now, so a shader that cannot compile shows at once.
    if (!Variant(0) || !sky_.Build("sky", Shaders::SkyVertex(), Shaders::SkyFragment()) ||
        !sun_.Build("sun", Shaders::SunVertex(), Shaders::SunFragment()) ||
        !particles_.Build("particle", Shaders::ParticleVertex(), Shaders::ParticleFragment()) ||
        !lines_.Build("line", Shaders::LineVertex(), Shaders::LineFragment()))
        return false;

    // Drawing needs some vertex array bound even when a shader takes no attributes, as with the
    // sun's square; this one stays without any.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyIbo_);
    glGenBuffers(1, &instanceVbo_);

    // Corners in strip order: the first three make one triangle, the last three the other.
    static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Attributes 1 to 3 start at bytes 0, 16 and 32 of a 48-byte particle. The divisor of 1 moves
    // them on once per particle, while attribute 0 still steps through the four corners of the
    // quad.
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                              reinterpret_cast<const void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(1 + i, 1);
    }

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // The vertex array remembers which buffer was bound when a pointer was set, so DrawLines can
    // refill lineVbo_ without describing it again. One vertex is 28 bytes, with the colour
    // starting at byte 12.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kLineFloats * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kLineFloats * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Compiles one world program per combination of feature bits, on first use. Failures are
// remembered too, so a broken combination is not compiled again for each batch that wants it; the
// caller gets null and skips the batch. The returned pointer stays good until Release, because the
// map holds the programs through unique_ptr.
WorldPass::WorldProgram* WorldPass::Variant(int features) {
    auto it = variants_.find(features);
    if (it != variants_.end()) return it->second.get();
    if (failedVariants_.count(features)) return nullptr;
    std::string defines;
    if (features & kWaves) defines += "#define WAVES\n";
    if (features & kSmooth) defines += "#define SMOOTH\n";
    if (features & kObjectFog) defines += "#define OBJECT_FOG\n";
    if (features & kSpecular) defines += "#define SPECULAR\n";
    if (features & kPointLights) defines += "#define POINT_LIGHTS\n";
    // The fog mode is a small field and not a set of separate flags: kFogExp2 doubles as its mask,
    // so its bits must cover those of the other two modes. That is why the modes are compared for
    // equality where the other features are tested by bit.
    int fog = features & kFogExp2;
    if (fog == kFogLinear) defines += "#define FOG_LINEAR\n";
    if (fog == kFogExp) defines += "#define FOG_EXP\n";
    if (fog == kFogExp2) defines += "#define FOG_EXP2\n";
    if (features & kHeightFog) defines += "#define HEIGHT_FOG\n";
    auto p = std::make_unique<WorldProgram>();
    if (!p->program.Build("world", Shaders::WorldVertex(defines), Shaders::WorldFragment(defines))) {
        failedVariants_[features] = true;
        return nullptr;
    }
    GlProgram& g = p->program;
    // These locations are kept because DrawBatch sets them for each batch. The ones tied to a
    // feature are written there only when that feature's bit is set.
    p->color = g.Uniform("uColor");
    p->emission = g.Uniform("uEmission");
    p->specular = g.Uniform("uSpecular");
    p->wave = g.Uniform("uWave");
    p->objectFog = g.Uniform("uObjectFog");
    p->objectFogColor = g.Uniform("uObjectFogColor");
    p->objectFogFlags = g.Uniform("uObjectFogFlags");
    p->objectFogGlow = g.Uniform("uObjectFogGlow");
    p->objectFogWave = g.Uniform("uObjectFogWave");
    p->objectFogFreq = g.Uniform("uObjectFogFreq");
    return variants_.emplace(features, std::move(p)).first->second.get();
}

// Needs the GL context still current, since it deletes GL objects. Names are set back to 0
// afterwards, which glDelete calls ignore if they are passed again.
void WorldPass::Release() {
    for (auto& [key, p] : variants_) p->program.Release();
    variants_.clear();
    failedVariants_.clear();
    // This pointed into variants_, which has just been emptied; left as it was, the next DrawBatch
    // would compare against a dead program.
    current_ = nullptr;
    sky_.Release();
    sun_.Release();
    particles_.Release();
    lines_.Release();
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyIbo_);
    skyVao_ = skyIbo_ = 0;
    // SkyCells skips its upload when the new list equals this one. If the old list survived, a
    // freshly made index buffer could stay empty after another Init.
    skyIndices_.clear();
    GLuint arrays[] = {emptyVao_, particleVao_, lineVao_};
    GLuint buffers[] = {instanceVbo_, quadVbo_, particleVbo_, lineVbo_};
    glDeleteVertexArrays(3, arrays);
    glDeleteBuffers(4, buffers);
    emptyVao_ = particleVao_ = lineVao_ = 0;
    instanceVbo_ = quadVbo_ = particleVbo_ = lineVbo_ = 0;
}

// glClear obeys both the scissor box and the depth mask, so Draw sets the scissor to the viewport
// first, and depth writes must be on for the depth clear to have an effect.
void WorldPass::Clear(const Camera& camera) {
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox:
            if (RenderSettings::skybox) {
                // The sky is drawn last, round what the world covers and not
                // where the floor does; its horizon is the best guess for a
                // pixel nothing reaches. Clearing is cheaper for the software
                // rasteriser than keeping the last frame's colours anyway.
                Color c = RenderSettings::skybox->GetColor(RenderSettings::skyHorizonColorName);
                glClearColor(c.r, c.g, c.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                return;
            }
            // A skybox camera without a sky material is cleared to its background colour instead.
            [[fallthrough]];
        case Camera::ClearFlags::SolidColor: {
            Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            return;
        }
        // Colours already in the target are kept, so this camera's view is laid over them with
        // fresh depth.
        case Camera::ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            return;
        case Camera::ClearFlags::Nothing:
            return;
    }
}

// Draws the sky in two parts: a coarse grid coloured from its corners, then, if there is a sun to
// show, a small square with the sharp disc. RenderSettings::skybox is followed without a check, so
// the caller must have tested it.
void WorldPass::DrawSky(const View& v, Viewport vp, FrameCounters& counters) {
    const Material& sky = *RenderSettings::skybox;
    Light* sun = SunLight(RenderRegistry::Find());
    const float size = sky.GetFloat(Ids().skySunSize);
    // The disc needs both a sun light and a positive size. Without it the sun's colour is black
    // and the last part of uSun is 0, while the direction falls back to up so that it is still a
    // unit vector.
    const bool disc = sun && size > 0;
    const Color sunColour =
        disc ? (sky.HasProperty(Ids().skySunColor) ? sky.GetColor(Ids().skySunColor) : sun->color) : Color::black();
    const Vector3 towardSun = disc ? -sun->direction().normalized() : Vector3::up();
    const float radians = size * Mathf::Deg2Rad;
    // Both sky programs take the same colours and sun values, so the grid and the disc agree. The
    // program passed in must already be in use.
    auto colours = [&](GlProgram& p) {
        Uniform(p, "uCameraPos", v.eye);
        Uniform(p, "uTop", sky.GetColor(RenderSettings::skyTopColorName));
        Uniform(p, "uHorizon", sky.GetColor(RenderSettings::skyHorizonColorName));
        Uniform(p, "uBottom", sky.GetColor(RenderSettings::skyBottomColorName));
        Uniform(p, "uSunDirection", towardSun);
        glUniform4f(p.Uniform("uSun"), sunColour.r, sunColour.g, sunColour.b, disc ? 1.0f : 0.0f);
        // Cosines of the sun's angle and of four fifths of it, to hold against the cosine between
        // two directions. A size of 5 degrees gives cos 5° = 0.9962 and cos 4° = 0.9976: the wider
        // angle has the smaller number.
        glUniform2f(p.Uniform("uSunEdge"), std::cos(radians), std::cos(radians * 0.8f));
    };
    // Cells of about two degrees of view: the halo's curve and the view
    // direction's length bend too little across one for anybody to see, and
    // the vertex stage has a few thousand corners to work out.
    const float aspect = static_cast<float>(vp.width) / static_cast<float>(std::max(vp.height, 1));
    // A field of view of 60 gives 30 rows, and at 16:9 that makes 53 columns, or 31 × 54 = 1674
    // corners. The clamps keep very narrow and very wide views within a sensible grid.
    const int up = std::clamp(static_cast<int>(std::ceil(v.camera->fieldOfView / 2)), 8, 90);
    const int across = std::clamp(static_cast<int>(std::lround(static_cast<float>(up) * aspect)), 8, 200);
    const Matrix4x4 toWorld = v.viewProj.inverse();
    // Has to come before the draw: it fills skyIndices_ and the index buffer with the cells still
    // worth drawing.
    SkyCells(v, toWorld, across, up);
    sky_.Use();
    colours(sky_);
    Uniform(sky_, "uInvViewProj", toWorld);
    // skyVao_ carries an index buffer and no attributes, so the grid's size has to be sent for a
    // corner's place to be worked out from its number. It must be the same grid SkyCells numbered.
    glUniform2i(sky_.Uniform("uCells"), across, up);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a point at the far plane pass where the depth buffer still holds its
    // cleared value of 1; a plain less would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    if (!skyIndices_.empty()) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skyIndices_.size()), GL_UNSIGNED_INT, nullptr);
        ++counters.drawCalls;
        counters.triangles += static_cast<int>(skyIndices_.size() / 3);
    }
    glBindVertexArray(emptyVao_);
    // sky_ is now the bound program. Forgetting the world program makes the next DrawBatch call
    // Use() again instead of setting uniforms on the wrong one.
    current_ = nullptr;
    if (!disc) return;

    // The disc is sharp, so it is shaded per pixel, on a square of its own.
    sun_.Use();
    colours(sun_);
    Uniform(sun_, "uViewProj", v.viewProj);
    // Halfway between the near and far planes, a distance that lies inside both.
    const float distance = (v.camera->nearClipPlane + v.camera->farClipPlane) * 0.5f;
    // The square's half width per unit of distance, with a tenth to spare round the disc: for 5
    // degrees, tan 5.5° = 0.096. The cap at 1.4 radians stays short of a quarter turn (1.571),
    // where the tangent runs off to infinity.
    glUniform2f(sun_.Uniform("uSpan"), std::tan(std::min(radians * 1.1f, 1.4f)), distance);
    glEnable(GL_BLEND);
    // Colour is blended as usual, but the zero and one factors leave the target's alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    ++counters.drawCalls;
    counters.triangles += 2;
}

// Builds the index list of the sky grid, leaving out cells the floor hides. It first marks the
// corners whose view ray meets the floor, then keeps each cell with at least one unmarked corner.
// Corners are numbered row by row from the bottom left.
void WorldPass::SkyCells(const View& v, const Matrix4x4& toWorld, int across, int up) {
    // Which corners look down onto the floor (the sea) short of the far
    // plane and of the floor's edge, with room for the last stretch of it.
    const float reach = RenderSettings::skyFloorReach - 500;
    // `along` below is measured on the ray, which is never shorter than the depth the far plane
    // cuts at, so staying under nine tenths of it is a cautious test.
    const float farthest = v.camera->farClipPlane * 0.9f;
    // Zero or less means the eye is level with the floor or under it; no corner is marked then and
    // the whole grid is drawn.
    const float drop = v.eye.y - RenderSettings::skyFloorHeight;
    const bool floor = reach > 0 && drop > 0;
    const int columns = across + 1;
    skyFloor_.assign(static_cast<std::size_t>(columns * (up + 1)), 0);
    if (floor)
        for (int row = 0; row <= up; ++row)
            for (int col = 0; col < columns; ++col) {
                // Takes the corner from clip space to the world on the far plane: column 0 becomes
                // x = -1, the last column +1, and row 0 is the bottom edge.
                const Vector3 far = toWorld.MultiplyPoint(
                    {static_cast<float>(col) / static_cast<float>(across) * 2 - 1,
                     static_cast<float>(row) / static_cast<float>(up) * 2 - 1, 1});
                const Vector3 d = (far - v.eye).normalized();
                // A ray that is level or rising does not come down to the floor; leaving here also
                // keeps the division below away from zero.
                if (d.y >= 0) continue;
                // `d` has length 1, so this is the distance to the floor: with the eye 100 above
                // it and d.y = -0.5, the ray meets it after 200.
                const float along = drop / -d.y;
                const Vector3 hit = v.eye + d * along;
                // The larger of |x| and |z| is compared, so the floor counts as a square centred
                // on the world's origin.
                skyFloor_[static_cast<std::size_t>(row * columns + col)] =
                    along < farthest && std::max(std::fabs(hit.x), std::fabs(hit.z)) < reach;
            }
    // A cell whose four corners all look onto the floor lies on it whole
    // (what a view meets on a square of a plane nearer than the farthest
    // view is a convex patch), so none of its pixels is sky: left out.
    std::vector<std::uint32_t>& cells = skyScratch_;
    cells.clear();
    for (int row = 0; row < up; ++row)
        for (int col = 0; col < across; ++col) {
            const auto at = [&](int c, int r) { return static_cast<std::uint32_t>(r * columns + c); };
            // Counter-clockwise from the bottom left. With two cells across there are three
            // columns, so the first cell has corners 0, 1, 4, 3 and adds the triangles 0 1 4 and 0
            // 4 3.
            const std::uint32_t a = at(col, row), b = at(col + 1, row), c = at(col + 1, row + 1), d = at(col, row + 1);
            if (skyFloor_[a] && skyFloor_[b] && skyFloor_[c] && skyFloor_[d]) continue;
            cells.insert(cells.end(), {a, b, c, a, c, d});
        }
    // skyIbo_ already holds this very list, so there is nothing to upload. After a change the two
    // vectors are swapped, and the old one's memory serves as scratch next time.
    if (cells == skyIndices_) return;
    skyIndices_.swap(cells);
    // The index buffer binding belongs to the vertex array, so skyVao_ is bound first; otherwise
    // the buffer would be attached to whichever array was bound before.
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyIndices_.size() * sizeof(std::uint32_t)),
                 skyIndices_.empty() ? nullptr : skyIndices_.data(), GL_STREAM_DRAW);
}

// Shared by the world, line and particle programs so that they fade alike. `p` must be in use.
void WorldPass::SetFogUniforms(GlProgram& p) {
    int mode = 0;
    // Adding 1 keeps 0 free to mean no fog.
    if (RenderSettings::fog) mode = 1 + static_cast<int>(RenderSettings::fogMode);
    glUniform1i(p.Uniform("uFogMode"), mode);
    glUniform3f(p.Uniform("uFogParams"), RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    Uniform(p, "uFogColor", RenderSettings::fogColor);
    glUniform4f(p.Uniform("uHeightFog"), RenderSettings::heightFog ? 1.0f : 0.0f, RenderSettings::heightFogBase,
                RenderSettings::heightFogTop, RenderSettings::heightFogDensity);
    // The ramps as scale and offset; a ramp of no length is a step, made
    // steep enough to be one.
    constexpr float kStep = 1e6f;
    // Fog from 100 to 300 gives a scale of 0.005 and an offset of -0.5: distance 100 comes to 0,
    // 200 to 0.5 and 300 to 1. Past either end the line simply goes on, below 0 or above 1.
    const float span = RenderSettings::fogEndDistance - RenderSettings::fogStartDistance;
    if (span > 0)
        glUniform2f(p.Uniform("uFogRamp"), 1 / span, -RenderSettings::fogStartDistance / span);
    else
        glUniform2f(p.Uniform("uFogRamp"), kStep, 1 - RenderSettings::fogEndDistance * kStep);
    // This ramp falls with height. From a base of 0 to a top of 50 the scale is -0.02 and the
    // offset 1, so height 0 gives 1, 25 gives 0.5 and 50 gives 0.
    const float rise = RenderSettings::heightFogTop - RenderSettings::heightFogBase;
    const float strongest = std::clamp(RenderSettings::heightFogDensity, 0.0f, 1.0f);
    if (rise > 0)
        glUniform3f(p.Uniform("uHeightRamp"), -1 / rise, RenderSettings::heightFogTop / rise, strongest);
    else
        glUniform3f(p.Uniform("uHeightRamp"), -kStep, 1 + RenderSettings::heightFogBase * kStep, strongest);
}

// Sends what is the same for a whole view. Uniforms stay with their program, so DrawBatch calls
// this once per variant and Draw, and not for each batch.
void WorldPass::SetViewUniforms(WorldProgram& wp, const View& v) {
    GlProgram& p = wp.program;
    Uniform(p, "uViewProj", v.viewProj);
    glUniform1f(p.Uniform("uTime"), time_);
    Uniform(p, "uCameraPos", v.eye);
    const RenderRegistry* registry = RenderRegistry::Find();
    if (Light* sun = SunLight(registry)) {
        Uniform(p, "uSunDirection", -sun->direction().normalized());
        Uniform(p, "uSunColor", sun->color * sun->intensity);
    } else {
        // Black light adds nothing, so the direction is there merely to be a valid unit vector.
        Uniform(p, "uSunDirection", Vector3::up());
        Uniform(p, "uSunColor", Color::black());
    }
    Uniform(p, "uAmbient", RenderSettings::ambientLight * RenderSettings::ambientIntensity);
    SetFogUniforms(p);
    // Marked before the early return below, which would otherwise leave the variant out of date
    // and send everything again with each batch.
    wp.viewStamp = v.stamp;
    if (!(viewFeatures_ & kPointLights)) return;

    // The nearest few point lights; the game uses them for runway and
    // tower lamps, never dozens at once.
    std::vector<const Light*> points;
    if (registry)
        for (const Light* l : registry->lights())
            if (l->type == Light::Type::Point && l->intensity > 0) points.push_back(l);
    // Squared distances sort the same as distances and save the square roots.
    std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        return (a->transform().position() - v.eye).sqrMagnitude() < (b->transform().position() - v.eye).sqrMagnitude();
    });
    int count = std::min<int>(static_cast<int>(points.size()), kMaxPointLights);
    // Unused slots stay zero, since the arrays are uploaded whole and would otherwise carry
    // garbage.
    float positions[kMaxPointLights * 4] = {};
    float colors[kMaxPointLights * 3] = {};
    for (int i = 0; i < count; ++i) {
        const Light& l = *points[static_cast<std::size_t>(i)];
        Vector3 at = l.transform().position();
        positions[i * 4 + 0] = at.x;
        positions[i * 4 + 1] = at.y;
        positions[i * 4 + 2] = at.z;
        // The fourth number of a light's position carries its range.
        positions[i * 4 + 3] = l.range;
        colors[i * 3 + 0] = l.color.r * l.intensity;
        colors[i * 3 + 1] = l.color.g * l.intensity;
        colors[i * 3 + 2] = l.color.b * l.intensity;
    }
    glUniform1i(p.Uniform("uPointCount"), count);
    glUniform4fv(p.Uniform("uPointPosition"), kMaxPointLights, positions);
    glUniform3fv(p.Uniform("uPointColor"), kMaxPointLights, colors);
}

// Draws one camera into one part of the target. The order matters: opaque batches fill the depth
// buffer, the sky then covers what they left open, and blended things come last, over both.
void WorldPass::Draw(const Camera& camera, Viewport vp, MeshCache& meshes, int frame, float time,
                     FrameCounters& counters) {
    // An empty viewport has nothing to draw, and its height would be the divisor in the aspect
    // ratio below.
    if (vp.width <= 0 || vp.height <= 0) return;
    View v;
    v.camera = &camera;
    v.view = camera.worldToCameraMatrix();
    v.proj = Matrix4x4::Perspective(camera.fieldOfView, static_cast<float>(vp.width) / static_cast<float>(vp.height),
                                    camera.nearClipPlane, camera.farClipPlane);
    v.viewProj = v.proj * v.view;
    v.eye = camera.transform().position();
    v.forward = camera.transform().forward();
    v.frustum = camera.CalculateFrustum();

    // A new number for each call, not each frame: two cameras in one frame both make the variants
    // fetch their own matrices and lights.
    v.stamp = ++viewStamp_;
    time_ = time;
    viewFeatures_ = 0;
    if (RenderSettings::fog) {
        switch (RenderSettings::fogMode) {
            case FogMode::Linear: viewFeatures_ |= kFogLinear; break;
            case FogMode::Exponential: viewFeatures_ |= kFogExp; break;
            case FogMode::ExponentialSquared: viewFeatures_ |= kFogExp2; break;
        }
    }
    if (RenderSettings::heightFog) viewFeatures_ |= kHeightFog;
    RenderRegistry* registry = RenderRegistry::Find();
    if (registry)
        for (const Light* l : registry->lights())
            if (l->type == Light::Type::Point && l->intensity > 0) viewFeatures_ |= kPointLights;

    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but keeps to the scissor box; without it, this camera's clear
    // would wipe the rest of the target.
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    Clear(camera);
    // Matches the test in Clear, so a camera that fell back to its background colour gets no sky,
    // and DrawSky can follow the material pointer.
    bool sky = camera.clearFlags == Camera::ClearFlags::Skybox && RenderSettings::skybox;
    if (!registry) {
        Mark(FrameProfile::Pass::Sky, counters);
        if (sky) DrawSky(v, vp, counters);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    registry->CollectBatches(camera, batches_);

    // Every instance matrix of the frame in one buffer; each batch draws its
    // own stretch of it.
    instanceData_.clear();
    ranges_.assign(batches_.size(), {});
    opaqueOrder_.clear();
    opaqueDistance_.assign(batches_.size(), 0);
    // The size stands for "no transparent batch", which makes the transparent loop further down
    // run zero times.
    std::size_t firstTransparent = batches_.size();
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        InstanceRange& range = ranges_[b];
        // Counted in matrices, not floats: with 160 floats already stored, this batch starts at
        // matrix 10.
        range.first = instanceData_.size() / kMatrixFloats;
        float nearest = std::numeric_limits<float>::max();
        // Upright instances are gathered in the first pass and mirrored ones in the second, so
        // each group is one unbroken stretch. A batch starting at 10 with upright, mirrored,
        // upright puts its upright matrices at 10 and 11 and the mirrored one at 12.
        for (int pass = 0; pass < 2; ++pass) {
            for (const MeshRenderer* r : batches_[b].renderers) {
                Matrix4x4 m = r->localToWorldMatrix();
                // A negative determinant means the matrix turns the mesh inside out, which
                // reverses the winding of its triangles.
                bool mirrored = m.determinant3x3() < 0;
                if (mirrored != (pass == 1)) continue;
                instanceData_.insert(instanceData_.end(), m.m, m.m + kMatrixFloats);
                ++(mirrored ? range.mirrored : range.upright);
                // Keeps the squared distance to the closest instance's centre. A batch without a
                // mesh stays at the largest float and sorts behind the others of its queue.
                if (r->mesh) nearest = std::min(nearest, (r->mesh->bounds().Transformed(m).center - v.eye).sqrMagnitude());
            }
        }
        const Material* m = batches_[b].material;
        bool transparent = m && m->transparent;
        // The later loop draws from here to the end, so it counts on CollectBatches putting
        // transparent batches after the opaque ones. Their order among themselves is kept as
        // collected.
        if (transparent && firstTransparent == batches_.size()) firstTransparent = b;
        if (!transparent) {
            opaqueOrder_.push_back(b);
            opaqueDistance_[b] = nearest;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.empty() ? nullptr : instanceData_.data(), GL_STREAM_DRAW);

    // Near to far, so the depth test turns away hidden pixels before they
    // are shaded: on a software rasteriser that is most of the frame's cost.
    auto queue = [&](std::size_t b) {
        return batches_[b].material ? batches_[b].material->renderQueue : Material::kGeometryQueue;
    };
    // The render queue comes before distance, so a material can still force its place; being
    // stable, the sort leaves ties in collected order.
    std::stable_sort(opaqueOrder_.begin(), opaqueOrder_.end(), [&](std::size_t a, std::size_t b) {
        if (queue(a) != queue(b)) return queue(a) < queue(b);
        return opaqueDistance_[a] < opaqueDistance_[b];
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Other code may have bound a program since the last call, so the first batch has to bind its
    // own.
    current_ = nullptr;
    for (std::size_t b : opaqueOrder_) {
        Mark(PassProfiler::PassOf(batches_[b]), counters);
        DrawBatch(v, batches_[b], ranges_[b], meshes, frame, counters);
    }
    Mark(FrameProfile::Pass::Sky, counters);
    if (sky) DrawSky(v, vp, counters);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by the opaque world, but no longer write depth, so they do
    // not cut holes in one another.
    glDepthMask(GL_FALSE);
    Mark(FrameProfile::Pass::Lines, counters);
    DrawLines(v, counters);
    // DrawLines may have bound its own program.
    current_ = nullptr;
    Mark(FrameProfile::Pass::Transparent, counters);
    for (std::size_t b = firstTransparent; b < batches_.size(); ++b)
        DrawBatch(v, batches_[b], ranges_[b], meshes, frame, counters);
    Mark(FrameProfile::Pass::Particles, counters);
    DrawParticles(v, counters);

    // Depth writes go back on because the next clear of the depth buffer obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Draws one batch in at most two instanced calls, one for each winding. The first renderer's mesh
// and property block stand for the whole batch, so its members have to agree on them.
void WorldPass::DrawBatch(const View& v, const RenderRegistry::Batch& batch, const InstanceRange& range,
                          MeshCache& meshes, int frame, FrameCounters& counters) {
    if (batch.renderers.empty()) return;
    const MeshRenderer& first = *batch.renderers.front();
    const bool smooth = batch.material && batch.material->shading == Shading::Smooth;
    const GpuMesh* gpu = meshes.Get(first.mesh, frame, smooth ? MeshLayout::Indexed : MeshLayout::Faces);
    if (!gpu) return;
    const PropertyIds& id = Ids();
    Values values(batch.material, first.HasPropertyBlock() ? &first : nullptr);

    float waveHeight = values.Float(id.waveHeight);
    float specular = values.Float(id.specular);
    // Having either bound is enough to turn object fog on; a missing one reads as 0.
    bool objectFog = values.Has(id.fogMax) || values.Has(id.fogMin);
    int features = viewFeatures_;
    if (waveHeight > 0) features |= kWaves;
    if (smooth) features |= kSmooth;
    if (objectFog) features |= kObjectFog;
    if (specular > 0) features |= kSpecular;
    WorldProgram* wp = Variant(features);
    // The variant did not compile; the batch is skipped and the rest of the frame goes on.
    if (!wp) return;
    if (wp != current_) {
        wp->program.Use();
        current_ = wp;
    }
    // Has to follow Use(), since the uniforms go to the bound program.
    if (wp->viewStamp != v.stamp) SetViewUniforms(*wp, v);

    Color color = values.Colour(id.color, Color::white());
    glUniform4f(wp->color, color.r, color.g, color.b, color.a);
    Color emission = values.Colour(id.emission, Color::black()) * values.Float(id.emissionPower, 1.0f);
    glUniform3f(wp->emission, emission.r, emission.g, emission.b);
    if (features & kSpecular) glUniform1f(wp->specular, specular);
    if (features & kWaves)
        glUniform3f(wp->wave, waveHeight, values.Float(id.waveLength, 24.0f), values.Float(id.waveSpeed, 1.2f));
    if (objectFog) {
        float falloff = values.Float(id.fogFalloff, 1.0f);
        float glowFalloff = values.Float(id.fogEmissionFalloff, 1.0f);
        // A falloff of zero or less is replaced by 1, here and for the glow below.
        glUniform4f(wp->objectFog, values.Float(id.fogMin), values.Float(id.fogMax), falloff > 0 ? falloff : 1.0f, 0);
        Color fc = values.Colour(id.fogColor, RenderSettings::fogColor);
        glUniform4f(wp->objectFogColor, fc.r, fc.g, fc.b, fc.a);
        // Switches are stored as floats, so anything above 0.5 counts as on. The first two are on
        // when the material does not say, the last two off.
        glUniform4f(wp->objectFogFlags, values.Float(id.fogSpace, 1.0f) > 0.5f ? 1.0f : 0.0f,
                    values.Float(id.standardFog, 1.0f) > 0.5f ? 1.0f : 0.0f,
                    values.Float(id.overrideFogColor) > 0.5f ? 1.0f : 0.0f,
                    values.Float(id.animation) > 0.5f ? 1.0f : 0.0f);
        Color glow = values.Colour(id.fogEmissionColor, Color::black()) * values.Float(id.fogEmissionPower, 1.0f);
        glUniform4f(wp->objectFogGlow, glow.r, glow.g, glow.b, glowFalloff > 0 ? glowFalloff : 1.0f);
        glUniform4f(wp->objectFogWave, values.Float(id.waveSpeedX), values.Float(id.waveSpeedZ),
                    values.Float(id.waveAmplitudeX), values.Float(id.waveAmplitudeZ));
        glUniform2f(wp->objectFogFreq, values.Float(id.waveFreqX), values.Float(id.waveFreqZ));
    }

    // Set either way for each batch, as the one before may have left culling in the other state.
    if (batch.material && batch.material->doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);

    glBindVertexArray(gpu->vao);
    // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer must
    // be bound before the pointers below are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int group = 0; group < 2; ++group) {
        int count = group == 0 ? range.upright : range.mirrored;
        if (count == 0) continue;
        // Mirrored matrices follow straight after the upright ones: with the range starting at 10
        // and two upright, they begin at matrix 12, which is byte 768.
        std::size_t firstInstance = range.first + (group == 1 ? static_cast<std::size_t>(range.upright) : 0);
        std::size_t offset = firstInstance * kMatrixFloats * sizeof(float);
        // A matrix takes four attributes, one per column, 16 bytes apart. They are set again for
        // each group, because moving the pointers is how the draw is told where its stretch
        // begins.
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(MeshCache::kFirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE,
                                  kMatrixFloats * sizeof(float),
                                  reinterpret_cast<const void*>(offset + column * 4 * sizeof(float)));
        // The game's meshes wind clockwise seen from outside; a mirroring
        // matrix turns that round.
        glFrontFace(group == 0 ? GL_CW : GL_CCW);
        if (gpu->layout == MeshLayout::Faces)
            glDrawArraysInstanced(GL_TRIANGLES, 0, gpu->indexCount, count);
        else
            glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++counters.drawCalls;
        counters.triangles += gpu->indexCount / 3 * count;
    }
    ++counters.batches;
    counters.instances += static_cast<int>(batch.renderers.size());
}

// Turns line renderers into flat ribbons in world space and draws them in one call. The registry
// is used without a check; Draw has already returned if there is none.
void WorldPass::DrawLines(const View& v, FrameCounters& counters) {
    const RenderRegistry* registry = RenderRegistry::Find();
    lineData_.clear();
    std::vector<Vector3> points;
    int segments = 0;
    for (const LineRenderer* line : registry->lineRenderers()) {
        if (line->positionCount() < 2 || !v.camera->SeesLayer(line->entity().layer)) continue;
        if (!v.frustum.Intersects(line->bounds())) continue;
        points.clear();
        for (int i = 0; i < line->positionCount(); ++i) points.push_back(line->WorldPosition(i));
        // Repeating the first point closes the loop, so a loop of 4 points has 5 entries and 4
        // segments.
        if (line->loop) points.push_back(points.front());
        Color tint = line->material ? line->material->color() : Color::white();
        std::size_t n = points.size();
        std::vector<Vector3> left(n), right(n);
        std::vector<Color> colors(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Width and colour run by point number and not by length: with 5 points, the middle
            // one is at 0.5 however unevenly they are spaced.
            float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            float width = Mathf::LerpUnclamped(line->startWidth, line->endWidth, t);
            // Inner points take the direction from the neighbour before to the one after, which
            // smooths the bend; the ends have one neighbour and use that.
            Vector3 tangent = (points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]).normalized();
            // Ribbons face the camera, so a path on the ground reads from any height.
            Vector3 side = Vector3::Cross(tangent, (v.eye - points[i]).normalized()).normalized() * (width * 0.5f);
            // Edges are worked out per point and shared by the segments on both sides, so a ribbon
            // has no gaps at its joints.
            left[i] = points[i] - side;
            right[i] = points[i] + side;
            colors[i] = Color::Lerp(line->startColor, line->endColor, t) * tint;
        }
        auto put = [&](Vector3 p, Color c) {
            lineData_.insert(lineData_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
        };
        // Two triangles per segment: 3 points make 2 segments, 12 vertices and 84 floats.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            put(left[i], colors[i]);
            put(right[i], colors[i]);
            put(left[i + 1], colors[i + 1]);
            put(right[i], colors[i]);
            put(right[i + 1], colors[i + 1]);
            put(left[i + 1], colors[i + 1]);
            ++segments;
        }
    }
    if (lineData_.empty()) return;
    lines_.Use();
    Uniform(lines_, "uViewProj", v.viewProj);
    Uniform(lines_, "uCameraPos", v.eye);
    SetFogUniforms(lines_);
    // Which side of a ribbon faces the camera depends on the way the line runs, so culling could
    // remove it.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData_.size() * sizeof(float)), lineData_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineData_.size() / kLineFloats));
    ++counters.drawCalls;
    counters.lineSegments += segments;
    counters.triangles += segments * 2;
}

// Collects the live particles of the visible systems, sorts them by depth and draws them as
// instanced quads. As in DrawLines, the registry must exist.
void WorldPass::DrawParticles(const View& v, FrameCounters& counters) {
    const RenderRegistry* registry = RenderRegistry::Find();
    // Sorting these small records moves two values at a time instead of a particle's twelve
    // floats.
    struct Sorted {
        float depth;
        std::size_t offset;
    };
    std::vector<float> unsorted;
    std::vector<Sorted> order;
    for (const ParticleSystem* ps : registry->particleSystems()) {
        if (ps->particleCount() == 0 || !v.camera->SeesLayer(ps->entity().layer)) continue;
        if (!v.frustum.Intersects(ps->bounds())) continue;
        Color tint = ps->renderer.material ? ps->renderer.material->color() : Color::white();
        // Zero is kept for particles that are not stretched, so a stretched system with a length
        // scale of 0 is raised to 0.001 to stay distinct.
        float stretch = ps->renderer.renderMode == ParticleSystem::RenderMode::Stretched
                            ? std::max(ps->renderer.lengthScale, 1e-3f)
                            : 0.0f;
        bool local = ps->main.simulationSpace == ParticleSystem::SimulationSpace::Local;
        Quaternion rotation = ps->transform().rotation();
        for (const ParticleSystem::Particle& p : ps->particles()) {
            if (p.remainingLifetime <= 0 || p.size <= 0) continue;
            Vector3 world = ps->WorldPosition(p);
            // In local space the velocity still has to be turned by the system's rotation, to
            // match the world position beside it.
            Vector3 velocity = local ? rotation * p.velocity : p.velocity;
            Color c = p.color * tint;
            // Depth is measured along the camera's forward direction, not as straight distance.
            // The offset is taken before the floats are added, so the third particle kept gets 24.
            order.push_back({Vector3::Dot(world - v.eye, v.forward), unsorted.size()});
            unsorted.insert(unsorted.end(), {world.x, world.y, world.z, p.size, c.r, c.g, c.b, c.a, velocity.x,
                                             velocity.y, velocity.z, stretch});
        }
    }
    if (order.empty()) return;
    // One draw for every system: blending wants far to near across them all.
    std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    // Instances blend in buffer order, so the floats are copied into sorted order: if the farthest
    // particle sits at offset 24, its floats 24 to 35 land at 0 to 11.
    particleData_.resize(unsorted.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        std::copy_n(unsorted.begin() + static_cast<std::ptrdiff_t>(order[i].offset), kParticleFloats,
                    particleData_.begin() + static_cast<std::ptrdiff_t>(i * kParticleFloats));

    particles_.Use();
    Uniform(particles_, "uView", v.view);
    Uniform(particles_, "uProj", v.proj);
    Uniform(particles_, "uCameraPos", v.eye);
    SetFogUniforms(particles_);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                 particleData_.data(), GL_STREAM_DRAW);
    // Four corners per instance, one instance per particle, which is where the two triangles
    // counted below come from.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(order.size()));
    ++counters.drawCalls;
    counters.particles += static_cast<int>(order.size());
    counters.triangles += static_cast<int>(order.size()) * 2;
}

}  // namespace sky::detail
