/*
 * Sums, averages and prints the per-pass costs of drawn frames, and holds the last published
 * profile and the measuring switch as shared state. Publish copies a profile into gLast. Last
 * returns a reference to it, so a caller that keeps the reference sees the next Publish. Describe
 * uses Total for its closing line and Name for its labels.
 */
#include "engine/gfx/FrameProfile.hpp"

#include <fmt/format.h>

#include "engine/core/ClassState.hpp"

namespace sky {
namespace {

bool gMeasuring = false;
FrameProfile gLast;
void Reset() {
    gMeasuring = false;
    gLast = {};
}
// Hands Reset to ClassState under this name; Reset puts both variables above back to their
// starting values.
const ClassState frameProfileState("FrameProfile", &Reset);

}  // namespace

FrameProfile::Cost FrameProfile::Total() const {
    Cost total;
    for (const Cost& c : passes) {
        total.drawCalls += c.drawCalls;
        total.triangles += c.triangles;
        total.pixels += c.pixels;
        total.gpuMs += c.gpuMs;
    }
    return total;
}

void FrameProfile::Add(const FrameProfile& other) {
    for (std::size_t i = 0; i < passes.size(); ++i) {
        passes[i].drawCalls += other.passes[i].drawCalls;
        passes[i].triangles += other.passes[i].triangles;
        passes[i].pixels += other.passes[i].pixels;
        passes[i].gpuMs += other.passes[i].gpuMs;
    }
    programChanges += other.programChanges;
    // One measured frame is enough to mark the sum as measured, and Describe then prints the pixel
    // and time columns.
    measured = measured || other.measured;
}

const char* FrameProfile::Name(Pass p) {
    switch (p) {
        case Pass::Sky: return "sky";
        case Pass::Terrain: return "terrain";
        case Pass::Objects: return "objects";
        case Pass::Water: return "water";
        case Pass::Transparent: return "transparent";
        case Pass::Particles: return "particles";
        case Pass::Lines: return "lines";
        case Pass::Ui: return "interface";
        // Count is the number of passes, not a pass, so it falls through to "?".
        case Pass::Count: break;
    }
    return "?";
}

std::string FrameProfile::Describe(int frames) const {
    // Zero or negative frames divide by 1. A double keeps fractions: 5 draws over 2 frames print
    // as 2.5.
    const double n = frames > 0 ? frames : 1;
    // Pixels as screens' worth: 1.0 is every pixel of a 1280×720 picture once.
    constexpr double kScreen = 1280.0 * 720.0;
    std::string out;
    auto line = [&](const char* name, const Cost& c) {
        out += fmt::format("  {:<12} {:7.1f} draws {:9.0f} triangles", name, c.drawCalls / n,
                           static_cast<double>(c.triangles) / n);
        // For example, 1843200 pixels over 2 frames are 921600 a frame, printed as 1.00 screens.
        if (measured)
            out += fmt::format(" {:6.2f} screens of pixels {:6.2f} ms to draw", static_cast<double>(c.pixels) / n / kScreen,
                               c.gpuMs / n);
        out += "\n";
    };
    for (int i = 0; i < kPasses; ++i) {
        const Cost& c = passes[static_cast<std::size_t>(i)];
        if (c.drawCalls > 0) line(Name(static_cast<Pass>(i)), c);
    }
    line("all", Total());
    out += fmt::format("  {:<12} {:7.1f} program changes\n", "", programChanges / n);
    return out;
}

const FrameProfile& FrameProfile::Last() { return gLast; }
void FrameProfile::Publish(const FrameProfile& profile) { gLast = profile; }

void FrameProfile::SetMeasuring(bool on) { gMeasuring = on; }
bool FrameProfile::measuring() { return gMeasuring; }

}  // namespace sky
