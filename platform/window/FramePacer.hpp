#pragma once

namespace sky {

// When the next frame may start, for a frame cap. Deadlines follow a steady
// grid, so sleep overshoot does not drift the rate; a frame that ran late by
// more than a whole period restarts the grid instead of rushing to catch up.
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond = 60) { SetRate(framesPerSecond); }

    // 0 (or less) removes the cap.
    void SetRate(int framesPerSecond);
    int rate() const { return rate_; }

    // Called when a frame ends at `now` (seconds); returns when the next
    // one may begin (never before `now`).
    double NextStart(double now);

private:
    int rate_ = 60;
    double period_ = 1.0 / 60.0;
    double next_ = 0;
    bool started_ = false;
};

}  // namespace sky
