#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace sky {

class Material;

// Switches the scene's sky between its day and its night material. Lives on
// the entity of the scene's main light, which night dims.
class SkyboxControl final : public Component {
public:
    std::shared_ptr<Material> daySkyboxMaterial;
    std::shared_ptr<Material> nightSkyboxMaterial;

    // Only the sky changes: a light dimmed by night stays dimmed.
    void ChangeSkyBoxToDay();
    // The night sky, and the light on this entity at half strength.
    void ChangeSkyboxToNight();

    std::string TypeName() const override { return "SkyboxControl"; }
};

}  // namespace sky
