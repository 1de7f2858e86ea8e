/*
 * Stores the points of a line, checks access to them, and works out their world positions and
 * bounds. The count is set first, since SetPosition and SetPositions fill existing points and do
 * not add any. Enabling registers the line with RenderRegistry; disabling or destroying it removes
 * it if its slot still names a registry.
 */
#include "engine/gfx/LineRenderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/gfx/RenderRegistry.hpp"

namespace sky {

LineRenderer::~LineRenderer() {
    if (slot_.registry) slot_.registry->Remove(*this);
}

void LineRenderer::OnEnable() { RenderRegistry::Get().Add(*this); }

void LineRenderer::OnDisable() {
    if (slot_.registry) slot_.registry->Remove(*this);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Error("line renderer on '{}': position count must not be negative, got {}", entity().name, count);
        return;
    }
    // Shrinking drops points from the end; growing keeps those already there.
    positions_.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("line renderer on '{}': SetPosition({}) is outside its {} points; set the count first",
                   entity().name, index, positionCount());
        return;
    }
    positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("line renderer on '{}': GetPosition({}) is outside its {} points", entity().name, index,
                   positionCount());
        return {};
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> given) {
    // With a count of 3, five given points are cut to the first 3, while two given points leave
    // the third as it was.
    std::size_t n = std::min(given.size(), positions_.size());
    std::copy_n(given.begin(), n, positions_.begin());
}

Vector3 LineRenderer::WorldPosition(int index) const {
    // A bad index is logged by GetPosition and goes on as the zero point.
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    // Without points the box sits at the entity with no size, as there is no point 0 to start
    // from.
    if (positions_.empty()) return Bounds(transform().position(), {});
    Bounds b(WorldPosition(0), {});
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    // The larger width by magnitude counts, so widths 1 and -3 expand the box by 3.
    b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)));
    return b;
}

std::string LineRenderer::DebugInfo() const { return fmt::format("{} points", positions_.size()); }

}  // namespace sky
