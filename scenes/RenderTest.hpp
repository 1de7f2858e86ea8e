#pragma once
#include "engine/core/Scene.hpp"

namespace sky {

// A small scene that shows what the renderer can draw: a day sky with fog,
// a moving sea, an island with trees and a village, a lit box with a burst
// of sparks above it, clouds, rings, a path line, and an interface with a
// title, a radial gauge, a fuel bar and a button. Used for screenshots and
// the frame-time benchmark.
void BuildRenderTest(Scene& scene);

}  // namespace sky
