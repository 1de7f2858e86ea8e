/*
 * Measures one frame per cycle and draws its costs as text. Update first collects the frame
 * requested on an earlier call, then counts towards the next request. LateUpdate redraws the
 * stored lines every frame, so the text stays up between measurements.
 */
#include "scenes/hud/FrameProfileReadout.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/device/Device.hpp"
#include "engine/ui/OverlayLabel.hpp"

namespace sky {

void FrameProfileReadout::OnDisable() {
    // Withdraws only a request of its own that is still pending; the count and the old lines are
    // kept.
    if (asked_) FrameProfile::SetMeasuring(false);
    asked_ = false;
}

void FrameProfileReadout::Update() {
    // The frame asked for last time has been drawn by now.
    if (asked_) {
        asked_ = false;
        FrameProfile::SetMeasuring(false);
        // A profile that was not measured leaves the earlier lines in place.
        if (FrameProfile::Last().measured) shown_ = Lines(FrameProfile::Last(), Screen::width() * Screen::height());
    }
    // The 30th update asks; the 31st collects and counts as 1 of the next cycle.
    if (++frames_ >= kEveryFrames) {
        frames_ = 0;
        asked_ = true;
        FrameProfile::SetMeasuring(true);
    }
}

std::vector<std::string> FrameProfileReadout::Lines(const FrameProfile& profile, int screenPixels) {
    std::vector<std::string> lines;
    // At least 1, so an empty screen cannot divide by zero. At 1920 x 1080, 4147200 pixels read as
    // 2.00 screens.
    const double screen = std::max(screenPixels, 1);
    auto line = [&](const char* name, const FrameProfile::Cost& c) {
        lines.push_back(fmt::format("{:<12}{:>4} draws {:>7} tris {:>5.2f} screens {:>5.2f} ms", name, c.drawCalls,
                                    c.triangles, static_cast<double>(c.pixels) / screen, c.gpuMs));
    };
    for (int i = 0; i < FrameProfile::kPasses; ++i) {
        const auto pass = static_cast<FrameProfile::Pass>(i);
        const FrameProfile::Cost& c = profile[pass];
        if (c.drawCalls > 0) line(FrameProfile::Name(pass), c);
    }
    // Passes without draws are left out, and when none remain there is no total either.
    if (!lines.empty()) line("all", profile.Total());
    return lines;
}

void FrameProfileReadout::LateUpdate() {
    const int w = Screen::width(), h = Screen::height();
    OverlayStyle style;
    style.alignment = TextAnchor::UpperLeft;
    // Integer arithmetic: a height of 1080 gives size 23 and rows 29.9 apart.
    style.fontSize = std::max(10, h * 22 / 1000);
    style.color = Color::white();
    const float row = static_cast<float>(style.fontSize) * 1.3f;
    // Below the frame-time readout's large figures.
    float top = static_cast<float>(h) * 0.11f;
    for (const std::string& text : shown_) {
        OverlayLabel::Draw(Rect(static_cast<float>(w) * 0.01f, top, static_cast<float>(w) * 0.6f, row), text, style);
        top += row;
    }
}

}  // namespace sky
