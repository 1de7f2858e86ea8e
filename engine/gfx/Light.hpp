#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/gfx/detail/RegistrySlot.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

// A light: directional (the sun, shining along its entity's +z) or a point
// that fades out at `range`.
class Light final : public Component {
public:
    enum class Type { Directional, Point };

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;  // point lights
    bool shadows = true;

    ~Light() override;

    Vector3 direction() const;  // where a directional light shines

    void OnEnable() override;
    void OnDisable() override;
    std::string DebugInfo() const override;

private:
    friend class RenderRegistry;
    detail::RegistrySlot slot_;
};

}  // namespace sky
