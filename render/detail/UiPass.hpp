#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "render/detail/FontAtlas.hpp"
#include "render/detail/GlProgram.hpp"
#include "render/detail/TextLayout.hpp"

namespace sky::detail {

struct FrameCounters;

// The interface over the world: every canvas bottom first, then the overlay
// labels, as one vertex list. Shapes, fills and masks are worked out per
// pixel from a few numbers on each vertex; each run of quads of one kind
// (glyphs, rectangles, other shapes, icons; with a fill, with a clip) is drawn by a program
// built for that kind alone, in the list's order.
class UiPass {
public:
    UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Init(const std::string& regularFont, const std::string& boldFont);
    void Release();
    // Lays out this frame's interface; `scale` turns the interface's screen
    // pixels into drawable pixels. Returns a fingerprint of what it will draw.
    std::uint64_t Prepare(Vector2 scale, FrameCounters& counters);
    // Draws what Prepare laid out.
    void Draw(int width, int height, FrameCounters& counters);

    FontAtlas& atlas() { return atlas_; }
    // The icon's drawing in the shader (0: a plain rounded square).
    static int IconId(const std::string& name);

private:
    struct Vertex {
        float position[2];
        float uv[2];
        float atlas[2];
        std::uint8_t color[4];
        float size[2];
        float shape[4];
        float fill[4];
        float clip[4];
    };
    // What every vertex of one quad shares.
    struct QuadStyle {
        Color color;
        float size[2] = {0, 0};
        float shape[4] = {0, 0, 0, 0};
        float fill[4] = {-1, 0, 0, 1};
        float clip[4] = {0, 0, 0, 0};
    };

    void Build(Vector2 scale);
    void AddImage(const UiDrawItem& item, Vector2 scale);
    void AddText(std::array<Vector2, 4> corners, std::string_view text, bool bold, float fontSize,
                 TextAnchor alignment, const QuadStyle& base);
    void AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uv,
                 const std::array<Vector2, 4>& atlasUv, const QuadStyle& style);
    void UploadAtlas();
    // Built on first use; null (logged once) when it does not compile.
    GlProgram* Variant(int key);

    // A stretch of vertices that one program draws.
    struct Run {
        int key = 0;
        std::size_t first = 0, count = 0;
    };
    std::array<std::unique_ptr<GlProgram>, 20> variants_;
    std::array<bool, 20> failed_{};
    GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
    FontAtlas atlas_;
    bool fontWarned_ = false;
    std::vector<UiDrawItem> items_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<PlacedGlyph> glyphs_;
    std::set<std::string> unknownIcons_;
};

}  // namespace sky::detail
