#include "driver/pilot/Pilot.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/Entity.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/aircraft/AirplaneControl.hpp"
#include "game/tutorial/TutorialScript.hpp"

namespace sky::driver {
namespace {

using Hold = HudFingers::Hold;

// Tuned on the six planes of data/planes.json; every plane flies the same
// numbers, scaled by its own top speed and pitch range.
constexpr float kClearance = 130;        // over the highest ground ahead
constexpr float kApproachClearance = 40; // over it near an airport, whose approaches are clear
constexpr float kSeaLevel = 12;
constexpr float kGlide = 4;              // degrees of the final approach
constexpr float kTurnRate = 25;          // degrees a second with a turn button held (0.5 a physics step)
constexpr float kInterceptAngle = 35;    // degrees onto the centre line, at a turn radius or more off it
constexpr float kCourseLead = 2.0f;      // nose ahead of the wanted course by this much of the course error
constexpr float kMaxSlip = 45;           // degrees between nose and course at most
constexpr float kTurnDeadband = 0.8f;    // degrees of nose error left to drift
constexpr float kYawCarry = 1.0f;        // seconds of the present swing still to come
constexpr float kAltitudeGain = 0.35f;   // climb rate per unit of altitude error
constexpr float kPathGain = 1.2f;        // nose ahead of the wanted flight path
constexpr float kClimbLead = 1.5f;       // seconds of climb counted as already flown
constexpr float kStopSpeed = 1.5f;
constexpr float kLevelRun = 700;         // units flown level at wheel height before touching down
constexpr float kGlideLead = 2.0f;       // seconds the glide path is flown ahead
constexpr float kFlare = 1.5f;              // degrees of the last stretch of the approach
constexpr float kFlareRun = 1500;        // its length
constexpr float kLevelHeight = 12;       // over wheel height on the level run
constexpr float kFloatHeight = 2.5f;     // wheels this far over the runway after touch-down: floating
constexpr float kFloatWait = 0.6f;       // seconds of it before LAND is tapped
constexpr float kAttack = 8;             // degrees of the line down onto a target
constexpr float kLevelOff = 150;         // the line meets the target's middle this far short of it
constexpr float kRoundRun = 1000;        // the last stretch of the line down, in which it bends level
constexpr float kDiveLead = 2.0f;        // seconds the line down is flown ahead
constexpr float kDiveClearance = 40;     // over the ground between plane and target, trees included
constexpr float kClearStep = 100;        // between looks at that ground
constexpr float kOwnGround = 100;        // past the line's end the ground is the target's own
constexpr float kHitMargin = 6;          // about half the span of the small planes: a pass this close beside a target still hits
constexpr float kFinalRun = 400;         // lined up at least this far out after a turn onto a target
constexpr float kExtendAtMost = 4500;    // out no farther than this, whatever the turn back looks like
constexpr float kTurnAway = 60;          // degrees turned away from a target before coming round onto it
constexpr float kLinedUp = 2;            // degrees off the target that count as lined up
constexpr float kYawBuildUp = 1.0f;      // seconds a turn button takes to swing the nose at full rate
constexpr float kSlideTime = 2.2f;       // seconds the velocity takes to follow the nose, when the plane does not say
constexpr float kCruise = 0.96f;         // of its top speed a plane flies level at full throttle

float Wrap(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

float HeadingOf(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

Vector3 Direction(float heading) {
    const float h = heading * Mathf::Deg2Rad;
    return {std::sin(h), 0, std::cos(h)};
}

float FlatDistance(Vector3 a, Vector3 b) { return Flat(a - b).magnitude(); }

}  // namespace

void Pilot::AnswerLesson() {
    // Lessons are given in the mission scenes only; searching every entity of
    // a Gameplay level each frame cost the headless demo half its time.
    if (SceneManager::GetActiveScene().name.rfind("Level", 0) != 0) return;
    const TutorialScript* lesson = Entity::FindByType<TutorialScript>();
    if (!lesson || !(lesson->sliderTut || lesson->rightLeftTut || lesson->landingTut)) {
        lessonFrames_ = 0;
        return;
    }
    // A finger lifted first, then pressed: only a fresh press is heard.
    ++lessonFrames_;
    const bool press = lessonFrames_ % 2 == 0;
    if (lesson->sliderTut) {
        fingers_.SetThrottle(fingers_.throttle() > 0.5f ? 0.4f : 0.9f);
    } else if (lesson->rightLeftTut) {
        fingers_.SetHeld(Hold::TurnRight, press);
    } else {
        fingers_.SetHeld(Hold::Land, press);
    }
}

const char* Pilot::PhaseName(Phase p) {
    switch (p) {
    case Phase::Waiting: return "waiting";
    case Phase::Rolling: return "rolling";
    case Phase::Flying: return "flying";
    case Phase::Approach: return "approach";
    case Phase::Rollout: return "rollout";
    case Phase::Taxi: return "taxi";
    case Phase::Stopped: return "stopped";
    case Phase::Crashed: return "crashed";
    }
    return "?";
}

float Pilot::RideHeight() const { return rideHeight_ > 0 ? rideHeight_ : 2; }

void Pilot::Say(const std::string& line) {
    if (log) *log << fmt::format("[{:7.2f}] {}\n", Time::time, line);
}

Goal Pilot::PickGoal() {
    Goal g = reader_.Current();
    if (g.kind != Goal::Kind::None || freeLanding.empty()) return g;
    if (const RunwayView* r = reader_.RunwayNamed(freeLanding)) {
        g.kind = Goal::Kind::Land;
        g.point = r->centre;
        g.halfSize = Vector3{r->width * 0.5f, 1, r->length * 0.5f};
        g.zoneForward = r->along;
        g.what = "runway " + r->name;
    }
    return g;
}

void Pilot::Step() {
    if (!fingers_.Find()) return;
    // The story panel first: the pilot reads it to the end and lets it close
    // by itself, so a flight starts at the same moment whether or not OK
    // would close it earlier, and the demo's game times stay comparable.
    if (reader_.StoryOk() && !okTapped_) {
        okTapped_ = true;
        Say("reading the story to its end");
    }

    AirplaneControl* plane = plane_.get();
    if (!plane) {
        plane = Entity::FindByType<AirplaneControl>();
        plane_ = plane;
    }
    if (!plane || !plane->rigBody) {
        fingers_.LiftAll();
        return;
    }

    Sight s;
    const Transform& t = plane->transform();
    s.position = t.position();
    s.velocity = plane->rigBody->velocity();
    s.forward = t.forward();
    s.speed = s.velocity.magnitude();
    s.heading = HeadingOf(s.forward);
    s.course = Flat(s.velocity).magnitude() > 20 ? HeadingOf(s.velocity) : s.heading;
    s.pitch = std::asin(Mathf::Clamp(s.forward.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    s.climb = s.velocity.y;
    // How fast the nose swings, seen over the last frames.
    if (lastHeadingTime_ >= 0 && Time::time > lastHeadingTime_) {
        const float rate = Wrap(s.heading - lastHeading_) / (Time::time - lastHeadingTime_);
        yawRate_ += (rate - yawRate_) * 0.3f;
    }
    lastHeading_ = s.heading;
    lastHeadingTime_ = Time::time;
    s.yawRate = yawRate_;

    if (plane->isCrashed || plane->isSinked) {
        if (phase_ != Phase::Crashed) Say(plane->isSinked ? "in the water" : "crashed");
        phase_ = Phase::Crashed;
        fingers_.LiftAll();
        return;
    }

    Goal goal = PickGoal();
    if (goal.what != goalSaid_) {
        if (goal.kind != Goal::Kind::None &&
            (phase_ == Phase::Rollout || phase_ == Phase::Taxi || phase_ == Phase::Stopped)) {
            // The level goes on from this runway: take off again.
            phase_ = Phase::Waiting;
            wasFlying_ = stopOrdered_ = false;
            floatTaps_ = 0;
            approachRunway_.clear();
        }
        if (!goal.what.empty()) Say(fmt::format("next: {} at ({:.0f}, {:.0f}, {:.0f})", goal.what, goal.point.x, goal.point.y, goal.point.z));
        goalSaid_ = goal.what;
        extending_ = goingAround_ = missedApproach_ = false;
        nextPursuit_ = 0;
        lineSlope_ = -1;
    }

    if (rideHeight_ < 0)
        if (const RunwayView* r = reader_.RunwayNear(s.position); r && r->Covers(s.position, 0))
            rideHeight_ = std::max(0.5f, s.position.y - r->centre.y);

    if (phase_ == Phase::Rollout || phase_ == Phase::Taxi || phase_ == Phase::Stopped) {
        AfterTouchDown(*plane, s, goal);
    } else if (!plane->flying) {
        if (wasFlying_) {
            // The airport took the plane down: it rolls on the runway now.
            Say(fmt::format("touched down at {:.0f} units/s", s.speed));
            phase_ = Phase::Rollout;
            AfterTouchDown(*plane, s, goal);
        } else {
            OnGround(*plane, s);
        }
    } else if (crashOnPurpose) {
        wasFlying_ = true;
        fingers_.SetStick({0, 1});
    } else {
        wasFlying_ = true;
        InFlight(*plane, s, goal);
    }
    if (traceEvery > 0 && Time::time >= nextTrace_) {
        nextTrace_ = Time::time + traceEvery;
        Trace(*plane, s, goal);
    }
    AnswerLesson();
}

void Pilot::OnGround(AirplaneControl& plane, const Sight& s) {
    (void)s;
    phase_ = Phase::Rolling;
    if (plane.landing) {
        // Touched down at an airport: landing mode keeps the thrust on under
        // the landing drag, too slow to fly. A tap on LAND (down, then up the
        // next frame) ends it before the next run, as a player would.
        fingers_.SetHeld(Hold::Land, !fingers_.held(Hold::Land));
        return;
    }
    if (!plane.isEngineTurnedOn && Time::unscaledTime >= nextEngineTap_) {
        // The switch answers a frame later; a second tap too soon would turn it off again.
        if (fingers_.TapEngine()) Say("engine on");
        nextEngineTap_ = Time::unscaledTime + 0.5f;
    }
    fingers_.SetHeld(Hold::Brake, false);
    fingers_.SetHeld(Hold::Land, false);
    fingers_.SetHeld(Hold::TurnLeft, false);
    fingers_.SetHeld(Hold::TurnRight, false);
    fingers_.SetThrottle(1);
    // Stick pulled back all the run: the plane lifts off once fast enough.
    fingers_.SetStick({0, -1});
}

float Pilot::GroundAhead(const Sight& s, float bearing, float upTo) {
    // Looking ahead costs rays; the way ahead changes slowly.
    if (Time::frameCount - groundFrame_ < 6 && std::fabs(Wrap(bearing - lastGroundBearing_)) < 5) return groundCache_;
    groundFrame_ = Time::frameCount;
    lastGroundBearing_ = bearing;
    float highest = kSeaLevel;
    const Vector3 along = Direction(bearing);
    const Vector3 side{along.z, 0, -along.x};
    const Vector3 moving = Flat(s.velocity).magnitude() > 20 ? Flat(s.velocity).normalized() : along;
    static constexpr float kDistances[] = {150, 350, 650, 1000, 1500, 2100, 2800, 3600, 4500};
    for (float d : kDistances) {
        if (d > upTo) break;
        for (Vector3 dir : {along, moving})
            for (float off : {-120.0f, 0.0f, 120.0f}) {
                Vector3 at = s.position + dir * d + side * off;
                RaycastHit hit;
                if (Physics::Raycast({at.x, 4000, at.z}, Vector3::down(), 4100, hit))
                    highest = std::max(highest, hit.point.y);
            }
    }
    groundCache_ = highest;
    return highest;
}

void Pilot::Steer(AirplaneControl& plane, const Sight& s, float course, float altitude, float climbAhead) {
    altitudeCommand_ = altitude;
    // Heading: the nose leads the wanted course, so the sliding velocity
    // swings round to it; the turn buttons do the turning, held only while
    // the nose is off.
    const float courseError = Wrap(course - s.course);
    const float nose = s.course + Mathf::Clamp(kCourseLead * courseError, -kMaxSlip, kMaxSlip);
    // A turn builds up and dies away over about a second after a button
    // changes, so the nose is judged where that swing will carry it.
    const float noseError = Wrap(nose - (s.heading + s.yawRate * kYawCarry));
    const bool canTurn = plane.isTakenOff;
    const bool right = canTurn && noseError > kTurnDeadband;
    const bool left = canTurn && noseError < -kTurnDeadband;
    // Let go of one button before the other goes down: a held button blocks the other.
    if (!right) fingers_.SetHeld(Hold::TurnRight, false);
    if (!left) fingers_.SetHeld(Hold::TurnLeft, false);
    if (right) fingers_.SetHeld(Hold::TurnRight, true);
    if (left) fingers_.SetHeld(Hold::TurnLeft, true);

    // Altitude: a climb rate from the error, a flight path from the rate,
    // and the nose a little beyond the path so the velocity follows sooner.
    const float speed = std::max(s.speed, 30.0f);
    const float maxAngle = std::max(plane.maxTakeOffAngle, 1.0f);
    const float maxClimb = speed * std::sin(0.8f * maxAngle * Mathf::Deg2Rad);
    const float wantedClimb =
        Mathf::Clamp(climbAhead + kAltitudeGain * (altitude - s.position.y - kClimbLead * (s.climb - climbAhead)),
                     -maxClimb, maxClimb);
    const float wantedPath = std::asin(Mathf::Clamp(wantedClimb / speed, -0.9f, 0.9f)) * Mathf::Rad2Deg;
    const float path = std::asin(Mathf::Clamp(s.climb / speed, -0.9f, 0.9f)) * Mathf::Rad2Deg;
    const float noseUp = Mathf::Clamp(wantedPath + kPathGain * (wantedPath - path), -maxAngle, maxAngle);
    // Pulling the stick down raises the nose.
    fingers_.SetStick({0, -noseUp / maxAngle});
}

void Pilot::InFlight(AirplaneControl& plane, const Sight& s, const Goal& goal) {
    if (phase_ != Phase::Approach) phase_ = Phase::Flying;
    fingers_.SetHeld(Hold::Land, false);

    if (goal.kind == Goal::Kind::Land) {
        const RunwayView* runway = reader_.RunwayNear(goal.point);
        if (runway) {
            Approach(plane, s, goal, *runway);
            return;
        }
    }
    phase_ = Phase::Flying;
    fingers_.SetHeld(Hold::Brake, false);
    fingers_.SetThrottle(1);

    if (goal.kind == Goal::Kind::None) {
        // Nothing to fly to yet: hold the course, well clear of the ground.
        Steer(plane, s, s.course, GroundAhead(s, s.course, 3000) + kClearance + 150);
        return;
    }
    const float distance = FlatDistance(goal.point, s.position);
    float bearing = HeadingOf(Flat(goal.point - s.position));
    if (goal.kind == Goal::Kind::Hit) {
        Dive(plane, s, goal, distance, bearing);
        return;
    }
    // A goal inside the turning circle cannot be reached by turning: fly
    // on until there is room, then come back.
    if (std::fabs(Wrap(bearing - s.course)) > 100 && distance < 1600) extending_ = true;
    if (extending_ && distance > 2200) extending_ = false;
    if (extending_) bearing = s.course;
    const float altitude = std::max(goal.point.y, GroundAhead(s, bearing, distance + 300) + kClearance);
    Steer(plane, s, bearing, altitude);
}

void Pilot::Dive(AirplaneControl& plane, const Sight& s, const Goal& goal, float distance, float bearing) {
    // The run onto a target has to end lined up: a thin mast leaves no room
    // for a turn at the end. When a turn from here would pass beside the
    // target, swing out until a turn from there lines up early, then come round.
    if (Time::time >= nextPursuit_) {
        nextPursuit_ = Time::time + 0.1f;
        pursuit_ = PredictPursuit(plane, s, goal.point);
    }
    const float allowed = std::min(goal.halfSize.x, goal.halfSize.z) + kHitMargin;
    if (!extending_ && pursuit_.miss > allowed && distance < kExtendAtMost) {
        // Away from the target first, so the turn back brings the plane in
        // from about where it came from, the way the route leads in.
        extending_ = true;
        extendCourse_ = s.course - (Wrap(bearing - s.course) >= 0 ? kTurnAway : -kTurnAway);
        Say(fmt::format("a turn onto the target would pass {:.0f} units beside it: out to heading {:.0f} to turn wider",
                        pursuit_.miss, Wrap(extendCourse_)));
    }
    if (extending_ && ((pursuit_.miss < allowed * 0.5f && pursuit_.linedUpFor > kFinalRun) || distance > kExtendAtMost)) {
        extending_ = false;
        Say("turning onto the target");
    }
    if (extending_) {
        lineSlope_ = -1;  // a new line from where the turn back ends
        Steer(plane, s, extendCourse_, std::max(goal.point.y, GroundAhead(s, extendCourse_, 3000) + kClearance));
        return;
    }

    // Down a line onto the target's middle, rounded off into a level run at
    // the end: the climb rate lags the nose by seconds, so a plane that
    // sinks at the line's rate until the end sinks on past it, into the sea
    // in front of a ship. Above the attack line the plane comes down onto
    // it; below it, it takes a shallower line of the same shape through
    // where it is rather than climbing up to it, and keeps to that line (a
    // line taken afresh each frame would follow the plane down as it sinks
    // past it). No line is so shallow that it meets the ground on the way.
    // The line falls as fast as the plane closes on the target, which in a
    // turn is much slower than it flies.
    const float lineAt = std::max(0.0f, distance - kLevelOff);
    const float closing = distance > 1 ? std::max(0.0f, Vector3::Dot(Flat(s.velocity), Flat(goal.point - s.position)) / distance) : 0.0f;
    const float attack = std::tan(kAttack * Mathf::Deg2Rad);
    if (lineSlope_ < 0) {
        const float over = s.position.y - goal.point.y;
        if (lineAt <= 0 || over <= 0) lineSlope_ = 0;
        else if (lineAt > kRoundRun) lineSlope_ = std::min(attack, over / (lineAt - kRoundRun / 2));
        else lineSlope_ = std::min(attack, 2 * kRoundRun * over / (lineAt * lineAt));
    }
    // The climb rate and nose take seconds to answer, so the plane sinks as
    // the line will fall a little ahead: it bends level in time.
    DiveLine line = LineDown(lineAt, lineSlope_);
    line.slope = LineDown(std::max(0.0f, lineAt - kDiveLead * closing), lineSlope_).slope;
    if (lineAt > 0)
        if (const float clear = ClearSlope(s, goal, distance); lineAt * clear > line.height) line = {lineAt * clear, clear};
    float altitude = goal.point.y + line.height;
    float climbAhead = -closing * line.slope;
    // Far out the way there may still bend round hills off the line; open
    // sea has none, and the dive onto a ship starts far out over it.
    float floor = kSeaLevel + 20;
    if (distance > 1200)
        if (const float ground = GroundAhead(s, bearing, distance - 1200); ground > kSeaLevel) floor = ground + kClearance;
    if (altitude < floor) altitude = floor, climbAhead = 0;
    Steer(plane, s, bearing, altitude, climbAhead);
}

Pilot::DiveLine Pilot::LineDown(float run, float slope) {
    // A straight line at `slope` that bends level over its last stretch, so
    // the sink rate falls away evenly instead of stopping at once.
    if (run <= kRoundRun) return {slope * run * run / (2 * kRoundRun), slope * run / kRoundRun};
    return {slope * (run - kRoundRun / 2), slope};
}

Pilot::Pursuit Pilot::PredictPursuit(const AirplaneControl& plane, const Sight& s, Vector3 target) const {
    // Steer's own way of turning, flown ahead on paper: the nose leads the
    // course, the turn buttons swing the nose (their turn builds up over a
    // second), and the velocity is pulled toward the nose's way at full
    // speed, so it slides round after the nose and slows while they differ.
    // How fast it is pulled is the plane's drag in the air: a heavy plane
    // with little drag slides on for many seconds.
    const float dt = 0.1f;
    const float slide = plane.minDrag > 0 ? 1 / plane.minDrag : kSlideTime;
    const float top = std::max(plane.maxSpeed * kCruise, Flat(s.velocity).magnitude());
    float x = s.position.x, z = s.position.z, vx = s.velocity.x, vz = s.velocity.z, nose = s.heading;
    float yaw = Mathf::Clamp(s.yawRate / kTurnRate, -1.0f, 1.0f);
    Pursuit p;
    p.miss = FlatDistance(target, s.position);
    float linedUpAt = -1;
    bool ahead = false;
    for (int i = 0; i < 300; ++i) {
        const float dx = target.x - x, dz = target.z - z;
        const float course = std::atan2(vx, vz) * Mathf::Rad2Deg;
        const float error = Wrap(std::atan2(dx, dz) * Mathf::Rad2Deg - course);
        if (std::fabs(error) < 60) ahead = true;
        else if (ahead && std::fabs(error) > 90) break;  // past the target
        if (std::fabs(error) > kLinedUp) linedUpAt = -1;
        else if (linedUpAt < 0) linedUpAt = std::hypot(dx, dz);
        const float noseError = Wrap(course + Mathf::Clamp(kCourseLead * error, -kMaxSlip, kMaxSlip) - nose);
        const float button = noseError > kTurnDeadband ? 1.0f : noseError < -kTurnDeadband ? -1.0f : 0.0f;
        yaw += (button - yaw) * dt / kYawBuildUp;
        nose += kTurnRate * yaw * dt;
        vx += (top * std::sin(nose * Mathf::Deg2Rad) - vx) * dt / slide;
        vz += (top * std::cos(nose * Mathf::Deg2Rad) - vz) * dt / slide;
        // The closest this step's way passes.
        const float sx = vx * dt, sz = vz * dt;
        const float t = Mathf::Clamp((dx * sx + dz * sz) / std::max(sx * sx + sz * sz, 1e-3f), 0.0f, 1.0f);
        p.miss = std::min(p.miss, std::hypot(dx - t * sx, dz - t * sz));
        x += sx;
        z += sz;
    }
    p.linedUpFor = std::max(0.0f, linedUpAt);
    return p;
}

float Pilot::ClearSlope(const Sight& s, const Goal& goal, float distance) {
    // The way to the target changes slowly; looking at the ground costs rays.
    if (Time::frameCount - clearFrame_ < 6) return clearCache_;
    clearFrame_ = Time::frameCount;
    float needed = 0;
    const Vector3 to = Flat(goal.point - s.position).normalized();
    for (float r = distance - kClearStep; r > kLevelOff + kOwnGround; r -= kClearStep) {
        const Vector3 at = Flat(goal.point) - to * r;
        RaycastHit hit;
        if (!Physics::Raycast({at.x, 4000, at.z}, Vector3::down(), 4100, hit)) continue;
        needed = std::max(needed, (hit.point.y + kDiveClearance - goal.point.y) / (r - kLevelOff));
    }
    clearCache_ = needed;
    return needed;
}

void Pilot::Approach(AirplaneControl& plane, const Sight& s, const Goal& goal, const RunwayView& runway) {
    phase_ = Phase::Approach;
    const float ride = RideHeight();
    // The landing direction: the zone's own way when it has one (its
    // markings face the way to land), else from the nearer end; chosen once.
    if (approachRunway_ != runway.name) {
        approachRunway_ = runway.name;
        if (goal.entity.get()) landingDirection_ = Vector3::Dot(goal.zoneForward, runway.along) >= 0 ? 1.0f : -1.0f;
        else landingDirection_ = runway.Along(s.position) < 0 ? 1.0f : -1.0f;
        Say(fmt::format("approach to {} heading {:.0f}", runway.name, HeadingOf(runway.along * landingDirection_)));
    }
    const Vector3 u = runway.along * landingDirection_;
    const Vector3 right{u.z, 0, -u.x};
    // Touch down where the airport's volume begins, just before the threshold.
    const Vector3 threshold = runway.centre - u * (runway.length * 0.5f);
    const Vector3 touch = threshold - u * 40.0f;
    const float before = Vector3::Dot(Flat(touch - s.position), u);  // distance still to fly
    const float across = Vector3::Dot(Flat(s.position - touch), right);
    const float runwayHeading = HeadingOf(u);
    const float top = runway.centre.y;

    // Past the threshold without touching down (no airport to take the plane
    // down): over the runway and low enough, settle with the engine off.
    const bool overRunway = runway.Covers(s.position, -5);
    const float height = s.position.y - top;
    if (!stopOrdered_ && overRunway && before < -20 && height < ride + 8 && std::fabs(across) < runway.width * 0.4f) {
        Say(fmt::format("over the runway at {:.0f} units/s: power off", s.speed));
        fingers_.LiftAll();
        // Below half throttle gravity holds the plane on its wheels; then the
        // engine goes off so nothing pushes it on.
        fingers_.SetThrottle(0.3f);
        fingers_.TapEngine();
        stopOrdered_ = true;
        phase_ = Phase::Rollout;
        return;
    }

    const float radius = std::max(200.0f, s.speed / (kTurnRate * Mathf::Deg2Rad));
    const float headingOff = std::fabs(Wrap(s.course - runwayHeading));
    // Too close, too far off the line or facing the wrong way to line up in
    // time: out first, to a point beside the approach line from which one
    // turn ends on it.
    if (!goingAround_ && (before < -runway.length * 0.3f || (before < 600 && std::fabs(across) > 150) ||
                          (before < 3 * radius + 1500 && before > 300 &&
                           (headingOff > 70 || std::fabs(across) > before * 0.5f)))) {
        goingAround_ = true;
        // Close in, the way out is straight on and up over the runway, whose
        // approaches are clear at both ends: a turn low down meets the hills,
        // and a climb into the airport's volume touches the plane down nose-up.
        missedApproach_ = before > -runway.length && before < 2500;
        Say(missedApproach_ ? "going round: straight on over the runway" : "going round");
    }
    if (goingAround_ && missedApproach_) {
        if (before < -(runway.length + 1500) || height > 400) {
            missedApproach_ = false;
        } else {
            fingers_.SetThrottle(1);
            const float ground = GroundAhead(s, runwayHeading, 2000);
            Steer(plane, s, runwayHeading, std::max(top + 250, ground + kClearance));
            return;
        }
    }
    if (goingAround_) {
        const float side = across >= 0 ? 1.0f : -1.0f;
        const Vector3 out = touch - u * (4 * radius + 2500) + right * (side * 2 * radius);
        if (FlatDistance(out, s.position) < 600) goingAround_ = false;
        fingers_.SetThrottle(1);
        const float toOut = HeadingOf(Flat(out - s.position));
        const float ground = GroundAhead(s, toOut, std::min(4500.0f, FlatDistance(out, s.position)));
        Steer(plane, s, toOut, std::max(top + 250, ground + kClearance));
        return;
    }

    // On the way in: steer onto the centre line, steeper the farther off it,
    // and gently enough for this plane's turning circle.
    float course = runwayHeading - Mathf::Clamp(kInterceptAngle * across / radius, -kInterceptAngle, kInterceptAngle);
    // The glide path ends in a level run at wheel height before the runway,
    // so the plane meets it level; the climb rate and nose take seconds to
    // answer, so the plane flies the path as it will be a little ahead.
    // The last stretch is shallow, so the plane does not sink past the level run.
    const float slope = std::tan(kGlide * Mathf::Deg2Rad), flare = std::tan(kFlare * Mathf::Deg2Rad);
    const float closing = std::max(0.0f, Vector3::Dot(Flat(s.velocity), u));
    const float pathAt = std::max(0.0f, before - kLevelRun - kGlideLead * closing);
    float glide = top + ride + kLevelHeight + std::min(pathAt, kFlareRun) * flare +
                  std::max(0.0f, pathAt - kFlareRun) * slope;
    float altitude = glide;
    // On the glide path the plane sinks as fast as the path falls away ahead of it.
    float climbAhead = pathAt > kFlareRun ? -closing * slope : (pathAt > 0 ? -closing * flare : 0.0f);
    if (before > 1500) {
        // Nearer in the approach is kept clear of hills, so the margin over
        // the ground shrinks there and the glide path is not held up high.
        const float ground = GroundAhead(s, course, std::min(before - 1200, 4500.0f));
        const float margin = Mathf::Lerp(kApproachClearance, kClearance, (before - 1500) / 3000);
        altitude = std::max(std::min(glide, top + 700), ground + margin);
        if (altitude != glide) climbAhead = 0;
    }
    // The brake works only on the wheels, so the approach is flown at full power.
    fingers_.SetThrottle(1);
    Steer(plane, s, course, altitude, climbAhead);
}

void Pilot::AfterTouchDown(AirplaneControl& plane, const Sight& s, const Goal& goal) {
    fingers_.SetStick({0, 0});
    fingers_.SetHeld(Hold::TurnLeft, false);
    fingers_.SetHeld(Hold::TurnRight, false);
    if (stopOrdered_) {
        // Engine off: nothing to do but roll out.
        if (s.speed < kStopSpeed && phase_ != Phase::Stopped) {
            phase_ = Phase::Stopped;
            Say("stopped");
        }
    } else {
        // How far the zone's middle still lies ahead along the runway.
        const Vector3 dir = Flat(s.forward).normalized();
        const float ahead = goal.kind == Goal::Kind::Land ? Vector3::Dot(Flat(goal.point - s.position), dir) : 0.0f;
        const float stopWithin = goal.kind == Goal::Kind::Land ? std::max(10.0f, goal.halfSize.z * 0.5f) : 1e9f;
        if (phase_ == Phase::Rollout && s.speed < 25 && ahead > stopWithin) {
            // Stopped short of the zone: landing mode off (a tap on LAND), then roll on slowly.
            fingers_.SetHeld(Hold::Land, true);
            phase_ = Phase::Taxi;
            Say(fmt::format("taxi {:.0f} units to the zone", ahead));
            return;
        }
        if (phase_ == Phase::Taxi) {
            fingers_.SetHeld(Hold::Land, false);
            const bool go = ahead > stopWithin;
            fingers_.SetThrottle(go ? 0.12f : 0.0f);
            fingers_.SetHeld(Hold::Brake, !go);
            if (!go && s.speed < kStopSpeed) phase_ = Phase::Stopped;
            return;
        }
        fingers_.SetThrottle(0);
        fingers_.SetHeld(Hold::Brake, true);
        // Touched down nose-up, landing mode's thrust can hold the plane just
        // off the runway, where the brake does nothing: a tap on LAND ends
        // landing mode, the thrust dies away and the plane settles.
        const RunwayView* runway = reader_.RunwayNear(s.position);
        const float ride = RideHeight();
        const bool floating = runway && runway->Covers(s.position, 0) && s.climb > -1 &&
                              s.position.y - runway->centre.y - ride > kFloatHeight;
        if (!floating) {
            floatingSince_ = -1;
        } else if (floatingSince_ < 0) {
            floatingSince_ = Time::time;
        } else if (Time::time - floatingSince_ > kFloatWait && floatTaps_ < 3) {
            Say(fmt::format("floating {:.0f} over the runway: LAND tapped to end landing mode",
                            s.position.y - runway->centre.y - ride));
            fingers_.SetHeld(Hold::Land, true);
            ++floatTaps_;
            floatingSince_ = -1;
            releaseLand_ = true;
            return;
        }
        if (releaseLand_) {
            fingers_.SetHeld(Hold::Land, false);
            releaseLand_ = false;
        }
        if (phase_ == Phase::Rollout && s.speed < kStopSpeed) {
            phase_ = Phase::Stopped;
            Say("stopped");
        }
    }
    if (phase_ == Phase::Stopped && !freeDone_ && !reader_.InLevel() && !freeLanding.empty()) {
        if (const RunwayView* r = reader_.RunwayNamed(freeLanding); r && r->Covers(s.position, 10)) {
            freeDone_ = true;
            Say("on the runway of " + r->name);
        }
    }
    (void)plane;
}

void Pilot::Trace(const AirplaneControl& plane, const Sight& s, const Goal& goal) {
    // The ground under the plane, looked for from just below it so the plane's own body is not hit.
    float below = kSeaLevel;
    if (RaycastHit hit; Physics::Raycast(s.position + Vector3{0, -15, 0}, Vector3::down(), 4000, hit))
        below = std::max(below, hit.point.y);
    Say(fmt::format("{} pos ({:.0f}, {:.0f}, {:.0f}) ground {:.0f} speed {:.0f} climb {:.0f} hdg {:.0f} crs {:.0f} pitch {:.1f} "
                    "alt-cmd {:.0f} goal {:.0f} away thr {:.2f}{} {}",
                    PhaseName(phase_), s.position.x, s.position.y, s.position.z, below, s.speed, s.climb, s.heading, s.course,
                    s.pitch, altitudeCommand_, goal.kind == Goal::Kind::None ? 0.0f : FlatDistance(goal.point, s.position),
                    fingers_.throttle(), fingers_.held(Hold::Brake) ? " brake" : "", plane.DebugInfo()));
}

}  // namespace sky::driver
