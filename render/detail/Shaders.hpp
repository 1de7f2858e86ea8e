#pragma once
#include <string>

namespace sky::detail {

// GLSL 3.30 sources of the renderer's programs. Attribute locations are
// fixed in the sources so vertex arrays can be set up without asking.
struct Shaders {
    static std::string WorldVertex();
    static std::string WorldFragment();
    static std::string SkyVertex();
    static std::string SkyFragment();
    static std::string ParticleVertex();
    static std::string ParticleFragment();
    static std::string LineVertex();
    static std::string LineFragment();
    static std::string UiVertex();
    static std::string UiFragment();
};

}  // namespace sky::detail
