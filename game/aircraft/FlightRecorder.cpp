/*
 * Polls the plane each frame and logs every milestone once, each behind its own flag that is never
 * cleared. Start takes the position from which the run and the climb are measured. Update looks
 * for the plane's removal first, since the other tests read the plane itself.
 */
#include "game/aircraft/FlightRecorder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/aircraft/AirplaneControl.hpp"

namespace sky {

void FlightRecorder::Start() {
    if (AirplaneControl* p = plane.get()) {
        start_ = p->transform().position();
        lastY_ = start_.y;
        // Lets Update tell a removed plane from one that was not there at the start, which is
        // never reported as removed.
        seen_ = true;
        if (planeName.empty()) planeName = p->entity().name;
    }
}

void FlightRecorder::Update() {
    AirplaneControl* p = plane.get();
    if (!p) {
        if (seen_ && !gone_) {
            gone_ = true;
            if (inSea_)
                Log::Info("Flight: {} was removed {:.1f} s after it went into the sea, {:.0f} units under the surface",
                          planeName, Time::time - seaTime_, seaY_ - lowest_);
            else Log::Info("Flight: {} was removed", planeName);
        }
        return;
    }
    const Vector3 at = p->transform().position();
    const float dt = Time::deltaTime;
    if (!tookOff_ && p->flying && !p->isCrashed) {
        tookOff_ = true;
        Vector3 run = at - start_;
        // Straight-line ground distance with height left out: 300 along x and 400 along z give
        // 500.
        takeOffRun_ = std::hypot(run.x, run.z);
        float speed = p->rigBody ? p->rigBody->velocity().magnitude() : 0;
        Log::Info("Flight: {} took off after a run of {:.0f} units at {:.0f} units/s", planeName, takeOffRun_, speed);
    }
    if (tookOff_ && !leftRunway_ && at.y - start_.y > climbHeight) {
        leftRunway_ = true;
        Log::Info("Flight: {} left the runway behind, {:.0f} units up", planeName, at.y - start_.y);
    }
    // Frames without a physics step see no movement, so the vertical speed
    // is read over quarter-second windows.
    windowTime_ += dt;
    if (windowTime_ >= 0.25f) {
        float vertical = (at.y - lastY_) / windowTime_;
        // One window without a fast enough descent puts the count back to 0. With the default
        // sinkSpeed, a drop of 10 units in 0.25 s is -40 units/s and counts; four such windows in
        // a row make the full second.
        sinkingFor_ = (p->flying && vertical < -sinkSpeed) ? sinkingFor_ + windowTime_ : 0;
        if (!sinking_ && sinkingFor_ >= 1) {
            sinking_ = true;
            Log::Info("Flight: {} is sinking at {:.0f} units/s", planeName, -vertical);
        }
        windowTime_ = 0;
        lastY_ = at.y;
    }
    lowest_ = std::min(lowest_, at.y);
    if (!crashed_ && p->isCrashed) {
        crashed_ = true;
        Log::Info("Flight: {} crashed", planeName);
    }
    if (!inSea_ && p->isSinked) {
        inSea_ = true;
        seaTime_ = Time::time;
        // The lowest point restarts at the entry height, so the depth covers only the time in the
        // water: in at 2 and down to -58 is logged as 60.
        seaY_ = lowest_ = at.y;
        Log::Info("Flight: {} went into the sea", planeName);
    }
}

std::string FlightRecorder::DebugInfo() const {
    return fmt::format("{} run={:.0f}{}{}{}", planeName, takeOffRun_, leftRunway_ ? " airborne" : "",
                       inSea_ ? " sea" : "", gone_ ? " gone" : "");
}

}  // namespace sky
