#include <algorithm>

#include "engine/core/ClassState.hpp"
#include "engine/device/Device.hpp"

namespace sky {
namespace {

// The canvas reference size, so headless runs place widgets one to one.
constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr float kDefaultDpi = 96.0f;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    SleepTimeout sleep = SleepTimeout::SystemSetting;
};

ScreenState& State() {
    static ScreenState s;
    return s;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
SleepTimeout Screen::sleepTimeout() { return State().sleep; }
void Screen::SetSleepTimeout(SleepTimeout t) { State().sleep = t; }

void Screen::SetSize(int width, int height, float dpi) {
    ScreenState& s = State();
    // A minimised window reports zero; layouts divide by the size.
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    s.dpi = dpi > 0 ? dpi : kDefaultDpi;
}

void Screen::Reset() { State() = ScreenState{}; }

const ClassState screenState("Screen", &Screen::Reset);

}  // namespace sky
