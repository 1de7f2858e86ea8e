/*
 * Draws the interface over the finished picture in one pass of textured quads. Prepare collects
 * the items, lays them out into vertices and returns a signature of the result; Draw then uploads
 * and issues what Prepare left behind, so it has to come second. Consecutive quads that need the
 * same shader variant form a run, and runs stay in item order because blended quads depend on what
 * lies under them. The glyph atlas is shared by layout and upload: laying out text may add glyphs
 * or start the atlas over, and changed rows reach the texture just before drawing.
 */
#include "render/detail/UiPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.hpp"
#include "engine/ui/IconCatalogue.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/OverlayLabel.hpp"
#include "render/detail/FrameSignature.hpp"
#include "render/detail/Shaders.hpp"
#include "render/detail/WorldPass.hpp"

namespace sky::detail {
namespace {

constexpr float kText = 10;  // shape kind of a glyph quad
// Matches the number AddImage writes for icons. AddQuad compares these floats exactly, which works
// because small whole numbers are stored without rounding.
constexpr float kIcon = 4;

// A program key: what kind of quad, and whether a fill and a clip are read.
enum VariantBits : int {
    // The low two bits are flags and the bases step by 4, so they combine without overlap: a
    // clipped rounded box is 16 | 1 = 17. Keys index the variant tables directly, so a new base
    // needs tables large enough for it.
    kClipBit = 1,
    kFillBit = 2,
    kShapeBase = 0,
    kTextBase = 4,
    kIconBase = 8,
    kRectBase = 12,
    kRoundBase = 16,  // rounded boxes, most of the interface, without the other shapes' sums
};

// Clearing the low two bits leaves the base. kShapeBase adds no shape define, which selects the
// shader's general branch.
std::string VariantDefines(int key) {
    std::string d;
    if ((key & ~3) == kTextBase) d += "#define TEXT\n";
    if ((key & ~3) == kIconBase) d += "#define ICONS\n";
    if ((key & ~3) == kRectBase) d += "#define RECTANGLES\n";
    if ((key & ~3) == kRoundBase) d += "#define ROUNDED\n";
    if (key & kFillBit) d += "#define FILL\n";
    if (key & kClipBit) d += "#define CLIP\n";
    return d;
}

// Adding a half rounds to the nearest step, so 0.5 becomes 128; the clamp keeps brighter colours
// from wrapping round.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::array<Vector2, 4> Scaled(const std::array<Vector2, 4>& c, Vector2 s) {
    return {Vector2{c[0].x * s.x, c[0].y * s.y}, Vector2{c[1].x * s.x, c[1].y * s.y},
            Vector2{c[2].x * s.x, c[2].y * s.y}, Vector2{c[3].x * s.x, c[3].y * s.y}};
}

// In the same corner order as the quads: bottom-left, top-left, top-right, bottom-right.
constexpr std::array<Vector2, 4> kUnitUv{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};

}  // namespace

int UiPass::IconId(const std::string& name) {
    // The shader's drawings are numbered as IconDrawing is.
    return static_cast<int>(IconCatalogue::Find(name));
}

// Builds a variant the first time it is asked for and keeps it. A failure is remembered as well,
// so a broken shader is not compiled again each frame; callers get null and must skip the quads.
GlProgram* UiPass::Variant(int key) {
    const std::size_t i = static_cast<std::size_t>(key);
    if (variants_[i]) return variants_[i].get();
    if (failed_[i]) return nullptr;
    auto program = std::make_unique<GlProgram>();
    if (!program->Build("interface", Shaders::UiVertex(), Shaders::UiFragment(VariantDefines(key)))) {
        failed_[i] = true;
        return nullptr;
    }
    variants_[i] = std::move(program);
    return variants_[i].get();
}

// Needs a current GL context. It returns false before any buffer or texture is made. A font that
// does not load does not fail it: Prepare warns about the missing regular face instead.
bool UiPass::Init(const std::string& regularFont, const std::string& boldFont) {
    // The plainest shapes and the glyphs now, so a shader that cannot compile shows at once.
    if (!Variant(kShapeBase) || !Variant(kTextBase)) return false;
    atlas_.LoadFace(0, regularFont);
    if (!boldFont.empty()) atlas_.LoadFace(1, boldFont);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at the time, so this comes before the
    // attributes.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attribute = [](GLuint index, GLint count, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(index);
        // Bytes are normalised, so a colour of 255 reaches the shader as 1.0. The indices used
        // below are the locations fixed in UiVertex.
        glVertexAttribPointer(index, count, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, offsetof(Vertex, position));
    attribute(1, 2, GL_FLOAT, offsetof(Vertex, uv));
    attribute(2, 2, GL_FLOAT, offsetof(Vertex, atlas));
    attribute(3, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    attribute(4, 2, GL_FLOAT, offsetof(Vertex, size));
    attribute(5, 4, GL_FLOAT, offsetof(Vertex, shape));
    attribute(6, 4, GL_FLOAT, offsetof(Vertex, fill));
    attribute(7, 4, GL_FLOAT, offsetof(Vertex, clip));
    glBindVertexArray(0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed single bytes, while GL assumes rows padded to four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.pixels().data());
    atlas_.MarkClean();
    // The default minifying filter expects mipmaps; with only level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Needs the context still current. Names go back to zero and failures are forgotten, so a second
// call deletes nothing and a later Init starts afresh.
void UiPass::Release() {
    for (auto& v : variants_)
        if (v) v->Release();
    variants_ = {};
    failed_ = {};
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    vao_ = vbo_ = texture_ = 0;
}

// Appends one quad as two triangles and picks its program from the style. The style is copied into
// all six vertices, so quads with different colours, sizes or clips can share a draw call.
void UiPass::AddQuad(const std::array<Vector2, 4>& c, const std::array<Vector2, 4>& uv,
                     const std::array<Vector2, 4>& atlasUv, const QuadStyle& s) {
    auto put = [&](int i) {
        Vertex v;
        v.position[0] = c[static_cast<std::size_t>(i)].x;
        v.position[1] = c[static_cast<std::size_t>(i)].y;
        v.uv[0] = uv[static_cast<std::size_t>(i)].x;
        v.uv[1] = uv[static_cast<std::size_t>(i)].y;
        v.atlas[0] = atlasUv[static_cast<std::size_t>(i)].x;
        v.atlas[1] = atlasUv[static_cast<std::size_t>(i)].y;
        v.color[0] = Byte(s.color.r);
        v.color[1] = Byte(s.color.g);
        v.color[2] = Byte(s.color.b);
        v.color[3] = Byte(s.color.a);
        std::copy_n(s.size, 2, v.size);
        std::copy_n(s.shape, 4, v.shape);
        std::copy_n(s.fill, 4, v.fill);
        std::copy_n(s.clip, 4, v.clip);
        vertices_.push_back(v);
    };
    // Plain rectangles (backdrops, bars, most panels) get the cheapest program.
    const int base = s.shape[0] == kText   ? kTextBase
                     : s.shape[0] == kIcon ? kIconBase
                     : s.shape[0] == 0     ? kRectBase
                     : s.shape[0] == 1     ? kRoundBase
                                           : kShapeBase;
    // Fill methods start at 0 and -1 means none, so the test sits half way between.
    const int key = base | (s.fill[0] > -0.5f ? kFillBit : 0) | (s.shape[3] > 0.5f ? kClipBit : 0);
    // Only the last run can grow. Joining an earlier one with the same key would draw this quad
    // beneath those in between.
    if (runs_.empty() || runs_.back().key != key) runs_.push_back({key, vertices_.size(), 0});
    runs_.back().count += 6;
    // Corners run bottom-left, top-left, top-right, bottom-right.
    for (int i : {0, 1, 2, 0, 2, 3}) put(i);
}

void UiPass::AddImage(const UiDrawItem& item, Vector2 scale) {
    std::array<Vector2, 4> c = Scaled(item.corners, scale);
    QuadStyle s;
    s.color = item.color;
    // Edge lengths, not coordinate differences, so a rotated image keeps its true size.
    s.size[0] = (c[3] - c[0]).magnitude();
    s.size[1] = (c[1] - c[0]).magnitude();
    if (s.size[0] <= 0 || s.size[1] <= 0) return;
    switch (item.shape) {
        case SpriteShape::Rectangle: s.shape[0] = 0; break;
        case SpriteShape::RoundedRectangle:
            s.shape[0] = 1;
            // The radius is a length and scales with the screen; the ring width below is a share
            // of the radius, so it does not.
            s.shape[1] = item.cornerRadius * scale.x;
            break;
        case SpriteShape::Circle: s.shape[0] = 2; break;
        case SpriteShape::Ring:
            s.shape[0] = 3;
            s.shape[1] = item.ringWidth;
            break;
        case SpriteShape::Icon: {
            s.shape[0] = 4;
            int id = IconId(item.icon);
            // insert reports whether the name is new, which limits the warning to once a name.
            if (id == 0 && unknownIcons_.insert(item.icon).second)
                Log::Warning("Renderer: no drawing for the icon '{}'; it shows as a plain square", item.icon);
            s.shape[2] = static_cast<float>(id);
            break;
        }
    }
    if (item.filled) {
        s.fill[0] = item.fillMethod == FillMethod::Horizontal ? 0.0f : item.fillMethod == FillMethod::Vertical ? 1.0f : 2.0f;
        s.fill[1] = static_cast<float>(item.fillOrigin);
        s.fill[2] = item.fillClockwise ? 1.0f : 0.0f;
        s.fill[3] = item.fillAmount;
        if (item.fillAmount <= 0) return;
    }
    if (item.clipped) {
        std::array<Vector2, 4> k = Scaled(item.clipCorners, scale);
        // The clip is the upright box around the four corners, so a rotated clip area cuts at its
        // bounds.
        s.clip[0] = std::min({k[0].x, k[1].x, k[2].x, k[3].x});
        s.clip[1] = std::min({k[0].y, k[1].y, k[2].y, k[3].y});
        s.clip[2] = std::max({k[0].x, k[1].x, k[2].x, k[3].x});
        s.clip[3] = std::max({k[0].y, k[1].y, k[2].y, k[3].y});
        s.shape[3] = item.clipShape == SpriteShape::Circle ? 2.0f : 1.0f;
    }
    AddQuad(c, kUnitUv, kUnitUv, s);
}

// Lays the text out in an upright frame, then maps each glyph through the rectangle's own unit
// axes, so text turns with its rectangle. Those axes come from dividing by the edge lengths, hence
// the early return on an empty one.
void UiPass::AddText(std::array<Vector2, 4> c, std::string_view text, bool bold, float fontSize,
                     TextAnchor alignment, const QuadStyle& base) {
    Vector2 xAxis = c[3] - c[0], yAxis = c[1] - c[0];
    float width = xAxis.magnitude(), height = yAxis.magnitude();
    if (width <= 0 || height <= 0 || text.empty()) return;
    xAxis = xAxis / width;
    yAxis = yAxis / height;
    Vector2 origin = c[0];
    // Upright text lands on whole pixels, where glyph bitmaps look sharpest.
    if (std::fabs(xAxis.y) < 1e-4f && std::fabs(yAxis.x) < 1e-4f && xAxis.x > 0 && yAxis.y > 0)
        origin = {std::round(origin.x), std::round(origin.y)};

    TextLayout::Request r;
    r.text = text;
    r.face = bold ? 1 : 0;
    r.fontSize = fontSize;
    r.width = width;
    r.height = height;
    r.alignment = alignment;
    TextLayout::Layout(atlas_, r, glyphs_);
    QuadStyle s = base;
    s.shape[0] = kText;
    auto at = [&](float x, float y) { return origin + xAxis * x + yAxis * y; };
    for (const PlacedGlyph& g : glyphs_) {
        std::array<Vector2, 4> corners{at(g.x0, g.y0), at(g.x0, g.y1), at(g.x1, g.y1), at(g.x1, g.y0)};
        std::array<Vector2, 4> uv{Vector2{g.u0, g.v0}, Vector2{g.u0, g.v1}, Vector2{g.u1, g.v1}, Vector2{g.u1, g.v0}};
        AddQuad(corners, kUnitUv, uv, s);
    }
}

// Starts from empty lists, so Prepare can run it twice. Fully transparent items are left out, and
// overlay labels come last, which puts them on top.
void UiPass::Build(Vector2 scale) {
    vertices_.clear();
    runs_.clear();
    for (const UiDrawItem& item : items_) {
        if (item.color.a <= 0) continue;
        if (item.kind == UiDrawItem::Kind::Image) {
            AddImage(item, scale);
            continue;
        }
        QuadStyle s;
        s.color = item.color;
        if (item.clipped) {
            std::array<Vector2, 4> k = Scaled(item.clipCorners, scale);
            s.clip[0] = std::min({k[0].x, k[1].x, k[2].x, k[3].x});
            s.clip[1] = std::min({k[0].y, k[1].y, k[2].y, k[3].y});
            s.clip[2] = std::max({k[0].x, k[1].x, k[2].x, k[3].x});
            s.clip[3] = std::max({k[0].y, k[1].y, k[2].y, k[3].y});
            s.shape[3] = item.clipShape == SpriteShape::Circle ? 2.0f : 1.0f;
        }
        // Font size follows the vertical scale alone, even where the two scales differ.
        AddText(Scaled(item.corners, scale), item.text, item.bold, item.fontSize * scale.y, item.alignment, s);
    }
    for (const OverlayLabel::Item& label : OverlayLabel::Items()) {
        Rect r = label.ScreenRect();
        std::array<Vector2, 4> c{Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()},
                                 Vector2{r.xMax(), r.yMin()}};
        QuadStyle s;
        s.color = label.style.color;
        AddText(Scaled(c, scale), label.text, false, static_cast<float>(label.style.fontSize) * scale.y,
                label.style.alignment, s);
    }
}

void UiPass::UploadAtlas() {
    // Without new glyphs there is nothing to send, so steady text costs no upload.
    const FontAtlas::Dirty& d = atlas_.dirty();
    if (d.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Whole rows: one contiguous stretch of the image, no row-length games.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, d.y0, FontAtlas::kSize, d.y1 - d.y0, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.pixels().data() + static_cast<std::size_t>(d.y0) * FontAtlas::kSize);
    atlas_.MarkClean();
}

// Lays out the frame without drawing it. Equal signatures mean the vertices and the atlas
// generation are the same as before; an empty interface returns 0 and leaves nothing for Draw.
std::uint64_t UiPass::Prepare(Vector2 scale, FrameCounters& counters) {
    UiDrawList::Build(items_);
    vertices_.clear();
    runs_.clear();
    if (items_.empty() && OverlayLabel::Items().empty()) return 0;
    if (!atlas_.HasFace(0) && !fontWarned_) {
        fontWarned_ = true;
        Log::Warning("Renderer: no font loaded; interface text is not drawn");
    }
    int generation = atlas_.generation();
    Build(scale);
    // A full atlas started over half-way: glyphs placed before that point
    // at pixels since cleared, so lay out once more.
    if (atlas_.generation() != generation) Build(scale);
    counters.uiItems += static_cast<int>(items_.size() + OverlayLabel::Items().size());
    FrameSignature signature;
    signature.Add(vertices_.data(), vertices_.size() * sizeof(Vertex));
    // After a restart the same vertices may point at different glyph pixels, so the vertices alone
    // would not tell two pictures apart.
    signature.Add(atlas_.generation());
    return signature.value();
}

void UiPass::Draw(int width, int height, FrameCounters& counters) {
    if (vertices_.empty()) return;
    UploadAtlas();

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends as usual, but alpha builds up as coverage: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    const GlProgram* current = nullptr;
    for (const Run& run : runs_) {
        GlProgram* program = Variant(run.key);
        // A variant that failed to build loses its own quads; the other runs still draw.
        if (!program) continue;
        if (program != current) {
            program->Use();
            current = program;
            // Uniforms belong to a program, so they are set again at each switch.
            glUniform2f(program->Uniform("uViewport"), static_cast<float>(width), static_cast<float>(height));
            glUniform1i(program->Uniform("uAtlas"), 0);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++counters.drawCalls;
    }
    counters.triangles += static_cast<int>(vertices_.size() / 3);
    glBindVertexArray(0);
    // Blending and depth writes are put back, but depth testing and culling stay off, so a pass
    // that follows must enable what it needs.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace sky::detail
