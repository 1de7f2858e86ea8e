#pragma once
#include <string>
#include <string_view>

namespace sky::detail {

// GLSL 3.30 sources of the renderer's programs. Attribute locations are
// fixed in the sources so vertex arrays can be set up without asking.
struct Shaders {
    // Features are #define lines: WAVES, SMOOTH, OBJECT_FOG, SPECULAR,
    // POINT_LIGHTS, and the fog as FOG_LINEAR, FOG_EXP or FOG_EXP2 and HEIGHT_FOG.
    static std::string WorldVertex(std::string_view defines);
    static std::string WorldFragment(std::string_view defines);
    static std::string SkyVertex();
    static std::string SkyFragment();
    static std::string SunVertex();
    static std::string SunFragment();
    static std::string ParticleVertex();
    static std::string ParticleFragment();
    static std::string LineVertex();
    static std::string LineFragment();
    static std::string UiVertex();
    // One build per kind of quad, as #define lines: TEXT (glyphs), ICONS,
    // RECTANGLES, none (rounded boxes, circles, rings); FILL and CLIP add
    // fill amounts and clip boxes. Every branch costs every pixel on a
    // software rasteriser, so each quad is drawn by the least it needs.
    static std::string UiFragment(std::string_view defines);
};

}  // namespace sky::detail
