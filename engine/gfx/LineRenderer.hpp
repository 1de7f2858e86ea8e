#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/gfx/Bounds.hpp"
#include "engine/gfx/detail/RegistrySlot.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class Material;

// A ribbon through a list of points (a guide path on the ground), facing the
// camera, its width and colour blended from the first point to the last.
class LineRenderer final : public Component {
public:
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;  // else the points are in the entity's frame
    bool loop = false;          // joins the last point back to the first
    std::shared_ptr<Material> material;

    ~LineRenderer() override;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Copies as many points as both the list and positionCount() allow; the
    // count itself stays as it was set.
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

    Vector3 WorldPosition(int index) const;
    Bounds bounds() const;  // world space, half the widest width around the points

    void OnEnable() override;
    void OnDisable() override;
    std::string DebugInfo() const override;

private:
    friend class RenderRegistry;
    std::vector<Vector3> positions_;
    detail::RegistrySlot slot_;
};

}  // namespace sky
