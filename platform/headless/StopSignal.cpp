/*
 * The handler only records the first signal in atomics; saving is left to the loops that poll
 * them.
 */
#include "platform/headless/StopSignal.hpp"

#include <atomic>
#include <csignal>

namespace sky {
namespace {

std::atomic<bool> gStop{false};
std::atomic<int> gStopSignal{0};

void OnStopSignal(int signal) {
    // `exchange` returns the old value: false for the first signal, true for a second. The default
    // action is restored before raising, or the raise would come back to this handler.
    if (gStop.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gStopSignal = signal;
}

}  // namespace

void StopSignal::Install() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool StopSignal::requested() { return gStop; }

int StopSignal::signal() { return gStopSignal; }

}  // namespace sky
