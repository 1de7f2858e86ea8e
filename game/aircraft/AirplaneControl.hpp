#pragma once
#include <functional>

#include "engine/core/ClassState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Signal.hpp"
#include "game/level/ILandingPlane.hpp"

namespace sky {

class Animator;
class Button;
class EngineSound;
class Image;
class Rigidbody;
class Sink;
class Slider;
class SmoothCameraFollow;

// A handler told how many seconds to wait before it acts.
using levelEvent = std::function<void(float delay)>;

// The flyable plane, on the root entity next to its Rigidbody and EngineSound.
// An arcade model: on the ground thrust drives the plane up to a speed taken
// from the throttle; in the air gravity and rotation physics are off, the
// stick sets the pitch directly and the heading turns a little every step.
class AirplaneControl final : public Component, public ILandingPlane {
public:
    // Mission flows listen here; the plane itself never raises them.
    static inline Signal<float> levelClearEvent;
    static inline Signal<float> gameOverEvent;
    static inline Signal<float> blastEvent;
    static inline const ClassState classState{"AirplaneControl", levelClearEvent, gameOverEvent, blastEvent};

    Rigidbody* rigBody = nullptr;            // own entity's, taken in Awake
    SmoothCameraFollow* camScript = nullptr; // the main camera's, taken in Awake
    sky::Sink* sink = nullptr;               // disabled until the plane ditches
    Entity* blastObj = nullptr;              // explosion child, inactive until a crash
    Template smoke;                          // tyre-smoke puff on touch-down
    Template surfaceSplash;
    Template waterSplash;
    // States "Open_Landing_Gear" / "Close_Landing_Gear" drive the bool "Open".
    Animator* landingGearAnim = nullptr;
    Transform* body = nullptr;               // the visual body that banks
    Transform* frontWheel = nullptr;         // wheels: each optional
    Transform* rearWheel1 = nullptr;
    Transform* rearWheel2 = nullptr;
    Transform* rearWheel3 = nullptr;
    Transform* rearWheel4 = nullptr;
    Transform* rearWheel5 = nullptr;
    Transform* rearWheel6 = nullptr;
    Transform* smokePos1 = nullptr;
    Transform* smokePos2 = nullptr;
    Slider* slider = nullptr;                // throttle, 0..1
    float engineTorqueMul = 1;               // thrust multiplier at full throttle
    float maxSpeed = 0;
    float maxSteerAngle = 0;                 // must not be 0
    float maxTakeOffAngle = 0;
    float maxTurnAngle = 0;                  // must not be 0
    float minDrag = 0;
    float brakeDrag = 0;
    float dragWhileLanding = 1;
    Image* speedoMeter = nullptr;            // radial: fill amount and colour
    Color lowSpeedCol;
    Color medSpeedCol;
    Color highSpeedCol;
    Button* landingGearButton = nullptr;     // interactable only in flight
    bool retractableGear = true;             // fixed gear gets no gear button

    bool flying = false;
    bool right = false;
    bool left = false;
    bool landing = false;
    bool running = false;
    float steerAngle = 0;
    float takeOffAngle = 0;
    float normalizedSpeed = 0;
    float turnAngle = 0;
    bool isGearOpen = true;
    bool isEngineTurnedOn = false;
    float chk = 0.0001f;                     // pitch response rate, grows in flight
    bool isSinked = false;
    bool isCrashed = false;
    bool isTakenOff = false;                 // from 1 s after lift-off: steering on
    EngineSound* engineSound = nullptr;      // own entity's, taken in Start
    float targetSpeed = 0;
    float torqMult = 1;
    float downSpeed = 1;
    bool brakesApplied = false;
    bool once = false;                       // a crash or water outcome was reported

    // Turn and landing buttons (press / release).
    void RotateRight();
    void RotateLeft();
    void StopRotation(bool rightD);
    void StartLanding();
    void StopLanding();

    // Called by an airport volume the plane enters.
    void Land();
    void Blast();
    void TakeOff();
    void Sink();
    void ToggleLandingGear();
    void OpenLandingGear();
    void CloseLandingGear();

    // Level sound notifications; deliberately empty.
    void StopSound();
    void ResumeSound();

    bool IsWreck() const override { return isCrashed || isSinked; }
    void StopFlyingSound() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    std::string TypeName() const override { return "AirplaneControl"; }
    std::string DebugInfo() const override;

private:
    void Movement();
    void RotateWheels();
    float Throttle() const;
    Routine TakenOffAfter();
    Routine FailAfter(float seconds);

    int stopSoundId_ = -1;
    int resumeSoundId_ = -1;
};

}  // namespace sky
