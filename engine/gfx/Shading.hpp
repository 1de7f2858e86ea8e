#pragma once

namespace sky {

// Flat: one normal per face, the low-poly look. Smooth: normals blended
// across shared vertices.
enum class Shading { Flat, Smooth };

}  // namespace sky
