/*
 * Adds one period per call to a stored deadline; SetRate drops the grid, so the first capped
 * NextStart afterwards returns now plus one period.
 */
#include "platform/window/FramePacer.hpp"

namespace sky {

void FramePacer::SetRate(int framesPerSecond) {
    rate_ = framesPerSecond > 0 ? framesPerSecond : 0;
    period_ = rate_ > 0 ? 1.0 / rate_ : 0.0;
    started_ = false;
}

double FramePacer::NextStart(double now) {
    if (rate_ == 0) return now;
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    next_ += period_;
    if (next_ < now - period_) next_ = now;
    return next_ > now ? next_ : now;
}

}  // namespace sky
