#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace sky {

// What one drawn frame cost, pass by pass, as the renderer saw it. Draw
// calls and triangles are always counted; pixels shaded and GPU time only
// while measuring is on (it asks the driver, which waits for the picture to
// finish), so a readout or a benchmark turns it on while it shows.
struct FrameProfile {
    enum class Pass { Sky, Terrain, Objects, Water, Transparent, Particles, Lines, Ui, Count };
    static constexpr int kPasses = static_cast<int>(Pass::Count);

    struct Cost {
        int drawCalls = 0;
        std::int64_t triangles = 0;
        std::int64_t pixels = 0;  // fragments that reached the picture (measuring only)
        double gpuMs = 0;         // measuring only: the pass drawn to the end, alone
    };

    std::array<Cost, kPasses> passes{};
    int programChanges = 0;
    bool measured = false;         // pixels and GPU time are filled in
    bool interfaceReused = false;  // the interface came from its kept layer, not drawn afresh

    Cost& operator[](Pass p) { return passes[static_cast<std::size_t>(p)]; }
    const Cost& operator[](Pass p) const { return passes[static_cast<std::size_t>(p)]; }
    Cost Total() const;
    // Sums another frame in (for averages over many frames).
    void Add(const FrameProfile& other);

    static const char* Name(Pass p);
    // One line per pass that did anything, values divided by `frames`.
    std::string Describe(int frames = 1) const;

    // The last frame the renderer drew (all zero where nothing renders, as
    // headless); what a frame-time readout shows. The renderer publishes it.
    static const FrameProfile& Last();
    static void Publish(const FrameProfile& profile);

    // Turns pixel and GPU time measuring on or off for the frames to come.
    static void SetMeasuring(bool on);
    static bool measuring();
};

}  // namespace sky
