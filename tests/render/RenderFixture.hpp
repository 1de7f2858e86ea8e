#pragma once
// A renderer on a shared offscreen context, a fresh engine per test, and
// pixels read back in screen coordinates (from the bottom-left).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Entity.hpp"
#include "engine/core/Transform.hpp"
#include "engine/device/Device.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/gfx/Material.hpp"
#include "engine/gfx/MeshBuilder.hpp"
#include "engine/gfx/MeshRenderer.hpp"
#include "engine/gfx/RenderSettings.hpp"
#include "engine/math/Color.hpp"
#include "render/GlRenderer.hpp"
#include "render/Screenshot.hpp"
#include "tests/render/OffscreenContext.hpp"
#include "tests/support/TestWorld.hpp"

namespace sky::rendertest {

// One context for the whole run, as big as the largest test needs.
OffscreenContext& SharedContext();

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // (x, y) in screen pixels from the bottom-left.
    Color At(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
    }
    Color At(Vector2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

// Largest channel difference, alpha ignored.
inline float Difference(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance) {
    if (Difference(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ") within "
                                         << tolerance;
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override;
    void TearDown() override;

    // Size of the drawable and of the engine's screen for this test.
    void Resize(int width, int height);
    // One engine frame (which renders), then the pixels.
    Pixels Render(double dt = 1.0 / 60.0);
    Pixels Read() const;

    // A camera at `position` looking at `target`, clearing to `background`.
    Camera* MakeCamera(Vector3 position, Vector3 target, Color background = Color::black());
    // A renderer with its own mesh and material.
    MeshRenderer* MakeRenderer(const std::string& name, Mesh mesh, std::shared_ptr<Material> material,
                               Vector3 position = {});
    // Lighting that leaves a surface its emission and nothing else.
    static void Unlit();

    std::unique_ptr<TestWorld> world;
    GlRenderer* renderer = nullptr;
    int width = kWidth, height = kHeight;
};

}  // namespace sky::rendertest
