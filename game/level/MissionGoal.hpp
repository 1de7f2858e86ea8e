#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/ui/Signal.hpp"

namespace sky {

class Rigidbody;

// Ends a mission: tells the mission control that the plane has come to rest
// in the destination airport or has reached the rescue point (it decides
// whether the rules hold), and that the mission is lost when the plane is
// wrecked, on land or in the sea. The aircraft's outcome events are handed in
// by the builder, because the plane's folder sits above this one.
class MissionGoal : public Component {
public:
    Entity* plane = nullptr;           // the plane's root entity
    // Destination: an airport volume; the plane must stand still inside it.
    Transform* destinationZone = nullptr;
    Vector3 zoneCenter{0, 0, 0};       // of the zone's box, in its own axes
    Vector3 zoneHalfSize{0, 0, 0};
    float restSpeed = 1.5f;            // below this the plane is at rest
    float restTime = 1;                // for this long
    // Rescue: the man to reach, within `rescueRadius` across and up to
    // `rescueHeight` above him.
    Transform* rescuePoint = nullptr;
    float rescueRadius = 250;
    float rescueHeight = 350;
    float clearDelay = 1;              // handed on with the level-clear event
    float failDelay = 2;               // handed on with the game-over event, so the wreck is seen

    Signal<float>* levelClearEvent = nullptr;
    Signal<float>* gameOverEvent = nullptr;
    Signal<float>* blastEvent = nullptr;

    bool wreckReported() const { return wreckReported_; }

    void Awake() override;
    void Update() override;
    std::string TypeName() const override { return "MissionGoal"; }
    std::string DebugInfo() const override;

private:
    bool InZone(Vector3 p) const;
    bool AtRescue(Vector3 p) const;

    Handle<Entity> plane_;
    Rigidbody* body_ = nullptr;
    float restFor_ = 0;
    bool restReported_ = false;
    bool atRescue_ = false;
    bool wreckReported_ = false;
};

}  // namespace sky
