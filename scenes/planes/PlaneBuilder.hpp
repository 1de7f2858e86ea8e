#pragma once
#include "engine/core/Engine.hpp"
#include "engine/math/Vector3.hpp"
#include "content/planes/PlaneConfig.hpp"
#include "scenes/planes/PlaneHud.hpp"

namespace sky {

class Entity;

// Makes a flyable plane from its data: a root entity named after the plane
// (tagged "Player", with the rigid body, AirplaneControl, EngineSound and a
// disabled Sink) and below it
//   Body        the visual body that banks: fuselage, wings, tail, cockpit,
//               propellers (RotatePropeller) or intakes, the elevator (Flaps)
//   Colliders   BodyCollider tagged "Body"; WingCollider and TailCollider
//               tagged "Player"
//   Gear        the gear animator; FrontLeg and RearLeg1..n, each a
//               WheelCollider with its strut and its spinning wheel
//   GroundSensor  the trigger under the wheels (WheelGrounded, tyre sound)
//   Engine      the idle, running and flying loops
//   SpeedLines  SpeedEffect; Blast  the inactive explosion; SmokeLeft/Right
class PlaneBuilder {
public:
    static Template Make(const PlaneConfig& plane, const PlaneHud& hud);
    // How far the root sits above the ground when the plane rests on its wheels.
    static float RideHeight(const PlaneConfig& plane);
    // Instantiates the plane resting on `ground`, nose along `heading` degrees.
    static Entity* Spawn(const PlaneConfig& plane, const PlaneHud& hud, Vector3 ground, float heading);
    // The plane's look alone, for a hangar's turntable: an entity named after
    // the plane holding Body (airframe, propellers, elevator) with no physics,
    // sound or controls, its wheels' height above `parent`'s origin.
    static Entity* Showcase(const PlaneConfig& plane, Entity* parent);
};

}  // namespace sky
