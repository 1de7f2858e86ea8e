#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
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
// labels, as one vertex list drawn in a single call. Shapes, fills and
// masks are worked out per pixel from a few numbers on each vertex.
class UiPass {
public:
    UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Init(const std::string& regularFont, const std::string& boldFont);
    void Release();
    // `scale` turns the interface's screen pixels into drawable pixels.
    void Draw(int width, int height, Vector2 scale, FrameCounters& counters);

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

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
    FontAtlas atlas_;
    bool fontWarned_ = false;
    std::vector<UiDrawItem> items_;
    std::vector<Vertex> vertices_;
    std::vector<PlacedGlyph> glyphs_;
    std::set<std::string> unknownIcons_;
};

}  // namespace sky::detail
