#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/gfx/Bounds.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MaterialPropertyBlock.hpp"
#include "engine/gfx/Matrix4x4.hpp"
#include "engine/gfx/Mesh.hpp"
#include "engine/gfx/detail/RegistrySlot.hpp"

namespace sky {

// Draws a mesh with a material at its entity's place. Many renderers may
// share one mesh and one material (the renderer can then draw them as one
// instanced batch); a property block changes values for this renderer alone.
class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    ~MeshRenderer() override;

    // This renderer's own material: the shared one is copied on first use
    // (a default white one when there is none), so changes stay here.
    Material& material();

    // Copies the block in; an empty block means "the material's own values".
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies the current block out (empty when none was set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // The value the shader gets: the block's, else the material's, else 0
    // (or transparent black).
    float ResolveFloat(int id) const;
    Color ResolveColor(int id) const;

    Matrix4x4 localToWorldMatrix() const;
    // The mesh's bounds in world space (at the entity's position when there is no mesh).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    std::string DebugInfo() const override;

private:
    friend class RenderRegistry;
    MaterialPropertyBlock block_;
    std::shared_ptr<Material> ownMaterial_;
    detail::RegistrySlot slot_;
};

}  // namespace sky
