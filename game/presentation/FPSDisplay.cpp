#include "game/presentation/FPSDisplay.hpp"

#include <fmt/format.h>

#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/OverlayLabel.hpp"

namespace sky {

void FPSDisplay::Update() {
    // Real frame time: game time stands still while paused, and a readout of
    // the frame cost must not drop to nothing (and divide by it) then.
    deltaTime += (Time::unscaledDeltaTime - deltaTime) * 0.1f;
}

std::string FPSDisplay::Readout(float deltaTime) {
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps);
}

void FPSDisplay::OnGUI() {
    const int w = Screen::width(), h = Screen::height();
    OverlayStyle style;
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = h * 10 / 100;
    style.color = Color::white();
    OverlayLabel::Draw(Rect(0, 0, static_cast<float>(w), static_cast<float>(h * 2 / 100)), Readout(deltaTime), style);
}

}  // namespace sky
