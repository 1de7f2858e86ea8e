#pragma once
#include <iosfwd>
#include <string>

#include "driver/pilot/HudFingers.hpp"
#include "driver/pilot/MissionReader.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {
class AirplaneControl;
}

namespace sky::driver {

// The demo pilot: flies the loaded scene's plane with the player's own
// controls only. It looks at the scene as a player looks at the screen (the
// plane's place and speed, the radar's marker, the visible checkpoint, the
// task's zone or target, the runways, the terrain ahead) and answers with
// fingers on the stick, the throttle and the buttons; it never sets anything
// on the plane. Call Step once before each frame of the game.
class Pilot {
public:
    enum class Phase { Waiting, Rolling, Flying, Approach, Rollout, Taxi, Stopped, Crashed };

    // Where to land when the scene gives no goal of its own (a free flight):
    // the name of an airport or the tag of its volume. Empty: just fly.
    std::string freeLanding;
    // Progress lines (goal changes, touch-down, stop) go here when set.
    std::ostream* log = nullptr;
    // A line with the flight's numbers every this many game seconds (0: none).
    float traceEvery = 0;
    // A pilot told to fail: off the ground, the stick goes fully forward
    // and stays there until the plane hits the ground or the sea.
    bool crashOnPurpose = false;

    void Step();
    // Every finger off the controls, for a player who takes over the screen.
    void Release() { fingers_.LiftAll(); }

    Phase phase() const { return phase_; }
    static const char* PhaseName(Phase p);
    // Stopped on the free-flight runway: nothing more to do.
    bool freeLandingDone() const { return freeDone_; }
    MissionReader& reader() { return reader_; }

private:
    struct Sight {
        Vector3 position, velocity, forward;
        float speed = 0, heading = 0, course = 0, pitch = 0, climb = 0;
        float yawRate = 0;  // degrees a second the nose is turning, smoothed over the last frames
    };

    void Say(const std::string& line);
    // How high the plane's middle rides over a runway on its wheels (seen at the start; 2 until then).
    float RideHeight() const;
    Goal PickGoal();
    void OnGround(AirplaneControl& plane, const Sight& s);
    void InFlight(AirplaneControl& plane, const Sight& s, const Goal& goal);
    // Onto a target to hit: the extension when the turn is too tight, the line down, the floor.
    void Dive(AirplaneControl& plane, const Sight& s, const Goal& goal, float distance, float bearing);
    // The way down onto a target at `run` units before it levels off: the
    // height over the target's middle and the slope there.
    struct DiveLine {
        float height = 0, slope = 0;
    };
    static DiveLine LineDown(float run, float slope);
    // A turn onto `target` from here, flown ahead: how close it passes and how far out it is lined up.
    struct Pursuit {
        float miss = 0, linedUpFor = 0;
    };
    Pursuit PredictPursuit(const AirplaneControl& plane, const Sight& s, Vector3 target) const;
    // The least slope of a line down to the target's line end that clears the ground under the way there.
    float ClearSlope(const Sight& s, const Goal& goal, float distance);
    void Approach(AirplaneControl& plane, const Sight& s, const Goal& goal, const RunwayView& runway);
    void AfterTouchDown(AirplaneControl& plane, const Sight& s, const Goal& goal);
    // Nose and stick toward a course over the ground and an altitude.
    void Steer(AirplaneControl& plane, const Sight& s, float course, float altitude, float climbAhead = 0);
    // The highest ground (or sea) under the way ahead, `upTo` units along `bearing`.
    float GroundAhead(const Sight& s, float bearing, float upTo);
    void Trace(const AirplaneControl& plane, const Sight& s, const Goal& goal);
    // A lesson of the first flight on screen: use the control it names.
    void AnswerLesson();

    HudFingers fingers_;
    MissionReader reader_;
    Handle<AirplaneControl> plane_;
    Phase phase_ = Phase::Waiting;
    std::string goalSaid_;
    float nextEngineTap_ = 0;
    bool okTapped_ = false;
    bool wasFlying_ = false;
    bool stopOrdered_ = false;
    bool freeDone_ = false;
    bool extending_ = false;
    float extendCourse_ = 0;
    float lineSlope_ = -1;  // of the line down onto the current target; -1: none taken yet
    bool goingAround_ = false;
    bool missedApproach_ = false;  // going round straight ahead over the runway first
    float rideHeight_ = -1;
    float groundCache_ = 0;
    int groundFrame_ = -1000;
    float lastGroundBearing_ = 0;
    float clearCache_ = 0;
    float nextPursuit_ = 0;
    Pursuit pursuit_;
    int clearFrame_ = -1000;
    float nextTrace_ = 0;
    float landingDirection_ = 0;  // +1 or -1 along the runway, chosen on the first approach
    std::string approachRunway_;
    float altitudeCommand_ = 0;
    float floatingSince_ = -1;  // game time the plane was first seen floating over the runway after touch-down
    int floatTaps_ = 0;
    bool releaseLand_ = false;
    float lastHeading_ = 0, lastHeadingTime_ = -1, yawRate_ = 0;
    int lessonFrames_ = 0;  // frames the lesson's control has been pressed for
};

}  // namespace sky::driver
