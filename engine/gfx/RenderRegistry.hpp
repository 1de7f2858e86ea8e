#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Engine.hpp"

namespace sky {

class Camera;
class Light;
class Material;
class Mesh;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;

// What there is to draw in the current engine: every renderer, camera,
// light, particle system and line that is enabled on an active entity. The
// components enter and leave by their OnEnable and OnDisable, so the
// renderer walks short lists instead of the whole scene. It also steps the
// particle systems once per frame, after LateUpdate.
class RenderRegistry final : public EngineSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::RenderList;
    RenderRegistry() = default;
    ~RenderRegistry() override;
    RenderRegistry(const RenderRegistry&) = delete;
    RenderRegistry& operator=(const RenderRegistry&) = delete;

    // The current engine's registry, made on first use.
    static RenderRegistry& Get();
    // The current engine's registry if there is an engine and a registry.
    static RenderRegistry* Find();

    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    // In the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lineRenderers_; }

    // The renderers `camera` draws: a mesh, a layer in its culling mask and
    // world bounds inside its view. `out` is cleared first.
    void CollectVisible(const Camera& camera, std::vector<MeshRenderer*>& out) const;

    // Renderers drawn together: the same mesh and material, so one instanced
    // draw serves them all (repeated props cost one draw, not hundreds).
    struct Batch {
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;  // null: the default white material
        std::vector<MeshRenderer*> renderers;
    };
    // What `camera` sees, as batches: opaque ones first, in the order their
    // first renderer was enabled; then every transparent renderer alone,
    // farthest first, so blending comes out right. A renderer with a
    // property block has values of its own and gets a batch of its own.
    void CollectBatches(const Camera& camera, std::vector<Batch>& out) const;

    void OnLateFrame() override;

private:
    friend class Camera;
    friend class Light;
    friend class LineRenderer;
    friend class MeshRenderer;
    friend class ParticleSystem;

    void Add(MeshRenderer& c);
    void Remove(MeshRenderer& c);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& c);
    void Remove(Light& c);
    void Add(ParticleSystem& c);
    void Remove(ParticleSystem& c);
    void Add(LineRenderer& c);
    void Remove(LineRenderer& c);

    template <class T>
    void Insert(std::vector<T*>& list, T& c);
    template <class T>
    void Erase(std::vector<T*>& list, T& c, bool keepOrder);
    template <class T>
    static void Orphan(std::vector<T*>& list);

    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<LineRenderer*> lineRenderers_;
    std::vector<ParticleSystem*> stepping_;  // reused each frame
    mutable std::vector<MeshRenderer*> visible_;
};

}  // namespace sky
