/*
 * Registers a mesh renderer for drawing while it is enabled and works out its material values,
 * placement and bounds. ResolveFloat and ResolveColor ask the property block first and then
 * sharedMaterial, so material() puts its private copy into sharedMaterial, where edits to it show
 * up in those lookups.
 */
#include "engine/gfx/MeshRenderer.hpp"

#include <fmt/format.h>

#include "engine/core/Transform.hpp"
#include "engine/gfx/RenderRegistry.hpp"

namespace sky {

MeshRenderer::~MeshRenderer() {
    // The slot names the registry to leave; when it is null there is nothing to remove.
    if (slot_.registry) slot_.registry->Remove(*this);
}

void MeshRenderer::OnEnable() { RenderRegistry::Get().Add(*this); }

void MeshRenderer::OnDisable() {
    if (slot_.registry) slot_.registry->Remove(*this);
}

Material& MeshRenderer::material() {
    // A shared material assigned after the copy was made gets its own copy too.
    if (!ownMaterial_ || sharedMaterial != ownMaterial_) {
        ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        // With both pointers equal, the next call returns this same copy instead of making
        // another, until someone assigns a different sharedMaterial.
        sharedMaterial = ownMaterial_;
    }
    return *ownMaterial_;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }

float MeshRenderer::ResolveFloat(int id) const {
    if (const float* f = block_.properties().FindFloat(id)) return *f;
    return sharedMaterial ? sharedMaterial->GetFloat(id) : 0.0f;
}

Color MeshRenderer::ResolveColor(int id) const {
    if (const Color* c = block_.properties().FindColor(id)) return *c;
    return sharedMaterial ? sharedMaterial->GetColor(id) : Color::clear();
}

Matrix4x4 MeshRenderer::localToWorldMatrix() const { return Matrix4x4::LocalToWorld(transform()); }

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), {});
    return mesh->bounds().Transformed(localToWorldMatrix());
}

std::string MeshRenderer::DebugInfo() const {
    return fmt::format("mesh {} ({} triangles), material {}", mesh ? mesh->name : "none",
                       mesh ? mesh->triangleCount() : 0, sharedMaterial ? sharedMaterial->name : "none");
}

}  // namespace sky
