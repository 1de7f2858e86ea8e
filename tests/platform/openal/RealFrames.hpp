#pragma once
#include <chrono>
#include <thread>

#include "tests/support/TestWorld.hpp"

namespace sky {

// Runs frames paced by the wall clock for `seconds`, each as long as the time
// that really passed: the device mixes in real time, so the model must keep
// step with it the way the window build's loop does.
inline void RealFrames(TestWorld& world, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = Clock::now();
        world.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
        if (std::chrono::duration<double>(now - start).count() >= seconds) return;
    }
}

}  // namespace sky
