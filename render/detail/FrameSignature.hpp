#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {
class Camera;
}

namespace sky::detail {

// A fingerprint of everything the world pass reads for a picture: the
// cameras, what the registry holds to draw (meshes and their versions,
// matrices, materials, property blocks, layers), lights, the sky and fog
// settings, particles, lines, and the game time when a shader moves with
// it. Two frames with the same fingerprint draw the same world, so the
// second need not be drawn.
class FrameSignature {
public:
    void Add(const void* data, std::size_t bytes);
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof(T));
    }
    void AddWorld(const std::vector<Camera*>& cameras, float time);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace sky::detail
