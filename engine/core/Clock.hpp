#pragma once
#include <chrono>

namespace sky {

// The source of real time for the engine: the wall clock in the window build,
// a simulated one in headless runs and tests (advanced by hand, so 39 s of
// real time pass in microseconds).
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds since an arbitrary origin
};

class RealClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class SimulatedClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds > 0 ? seconds : 0; }

private:
    double now_ = 0;
};

}  // namespace sky
