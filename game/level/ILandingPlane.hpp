#pragma once

namespace sky {

// What a landing zone asks of the plane resting in it. The plane's folder sits
// above the level's, so the level reaches the plane only through this; the
// zone finds it among the components of the collider's entity and its parents.
class ILandingPlane {
public:
    virtual ~ILandingPlane() = default;
    // Crashed or sunk: a wreck lying in a zone lands nothing.
    virtual bool IsWreck() const = 0;
    // The mission is landed: the engine's flying loop stops.
    virtual void StopFlyingSound() = 0;
    // An airport volume asks the plane to land: the flight model decides
    // between a touch-down and a crash.
    virtual void Land() = 0;
};

}  // namespace sky
