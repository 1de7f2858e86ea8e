/*
 * Flies the player's plane: Update reads buttons and refreshes pitch and speed readouts, while
 * FixedUpdate smooths the stick into angles and then lets Movement apply thrust, drag, gravity and
 * rotation. The flags flying, running, landing and isCrashed choose the branch Movement takes, and
 * TakeOff, Land and Blast switch them. Collisions and water end the flight through Blast or Sink
 * and report the result to the level, with once keeping that report single.
 */
#include "game/aircraft/AirplaneControl.hpp"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/gfx/Camera.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/aircraft/EngineSound.hpp"
#include "game/aircraft/JoyStick.hpp"
#include "game/aircraft/Sink.hpp"
#include "game/camera/SmoothCameraFollow.hpp"
#include "game/core/SoundController.hpp"
#include "game/level/GamePlayManager.hpp"
#include "game/level/GamePlayReferences.hpp"
#include "game/level/GameplayControl.hpp"
#include "game/level/Level.hpp"

namespace sky {

namespace {

// Tuned together with the planes' masses and drags: change one, retune all.
constexpr float kThrust = 500000.0f * 5.0f;
// Three times kThrust, applied on every physics step after a crash.
constexpr float kCrashPush = 500000.0f * 15.0f;

void StopSource(AudioSource* s) {
    if (s) s->Stop();
}

}  // namespace

// Without a slider the throttle reads 0, so TakeOff can never pass its throttle test.
float AirplaneControl::Throttle() const { return slider ? slider->value() : 0.0f; }

void AirplaneControl::Awake() {
    rigBody = GetComponent<Rigidbody>();
    if (Camera* cam = Camera::main()) camScript = cam->GetComponent<SmoothCameraFollow>();
}

// The ids are kept because OnDisable needs them to remove exactly these listeners, whose lambdas
// hold a raw pointer to this plane.
void AirplaneControl::OnEnable() {
    stopSoundId_ = GameplayControl::stopLevelSounds.AddListener([this] { StopSound(); });
    resumeSoundId_ = GameplayControl::resumeLevelSounds.AddListener([this] { ResumeSound(); });
}

void AirplaneControl::OnDisable() {
    GameplayControl::stopLevelSounds.RemoveListener(stopSoundId_);
    GameplayControl::resumeLevelSounds.RemoveListener(resumeSoundId_);
    stopSoundId_ = resumeSoundId_ = -1;
}

void AirplaneControl::StopSound() {}
void AirplaneControl::ResumeSound() {}

void AirplaneControl::StopFlyingSound() {
    if (engineSound) StopSource(engineSound->flyingSound);
}

// The gear button starts locked; TakeOff unlocks it and a successful Land locks it again.
void AirplaneControl::Start() {
    flying = right = left = landing = false;
    steerAngle = takeOffAngle = normalizedSpeed = turnAngle = 0;
    if (landingGearButton) {
        landingGearButton->interactable = false;
        // A plane with fixed gear gets no gear button.
        if (!retractableGear) landingGearButton->entity().SetActive(false);
    }
    engineSound = GetComponent<EngineSound>();
}

// The side pressed first wins: while left is set, RotateRight leaves right false. Movement and
// FixedUpdate rely on at most one being set, since they test right first.
void AirplaneControl::RotateRight() { right = !left; }
void AirplaneControl::RotateLeft() { left = !right; }

void AirplaneControl::StopRotation(bool rightD) {
    if (rightD) right = false;
    else left = false;
}

void AirplaneControl::StartLanding() { landing = true; }
void AirplaneControl::StopLanding() { landing = false; }

void AirplaneControl::Update() {
    if (VirtualInput::GetButtonDown("LandingGear")) ToggleLandingGear();
    if (VirtualInput::GetButtonDown("TurnOn")) {
        if (engineSound) engineSound->PlayIdleSound();
        isEngineTurnedOn = !isEngineTurnedOn;
        if (SoundController::instance && SoundController::instance->clearTakeOff)
            SoundController::instance->clearTakeOff->PlayDelayed(1.5f);
    }
    if (VirtualInput::GetButton("Brake") && rigBody)
        rigBody->drag = Mathf::Lerp(rigBody->drag, brakeDrag, Time::deltaTime * 50.0f);
    if (VirtualInput::GetButton("2x")) engineTorqueMul += 1;
    if (engineSound && engineSound->flyingSound) engineSound->flyingSound->pitch = Mathf::Lerp(0.65f, 1.0f, Throttle());
    // Shows the full velocity in whole units, cut rather than rounded: 42.9 reads 42. The gauge in
    // Movement uses forward speed only.
    if (GamePlayReferences::Instance && GamePlayReferences::Instance->speedText && rigBody)
        GamePlayReferences::Instance->speedText->text =
            std::to_string(static_cast<long long>(rigBody->velocity().magnitude()));
}

void AirplaneControl::FixedUpdate() {
    // A running engine may push at any moment: only a plane with it off parks.
    if (rigBody) rigBody->mayPark = !isEngineTurnedOn;
    // With the engine off neither steering nor Movement runs, so drag, gravity and angles stay as
    // last set.
    if (!isEngineTurnedOn) return;
    const float step = Time::deltaTime;
    if (flying) {
        const float pitchTarget = maxTakeOffAngle * JoyStick::inputVector.y;
        if (std::fabs(pitchTarget - takeOffAngle) > 0.1f) {
            takeOffAngle = Mathf::Lerp(takeOffAngle, pitchTarget, step * chk);
            // Pitch response builds up: chk grows by a tenth on each smoothing step until it
            // reaches 0.5, and nothing here lowers it again.
            if (chk < 0.5f) chk *= 1.1f;
        } else {
            // Lerp only creeps towards its target, so the last 0.1 is closed by a snap. The other
            // angles below do the same.
            takeOffAngle = pitchTarget;
        }
        // Bank and yaw input wait for isTakenOff, one second after TakeOff; until then only pitch
        // answers the stick.
        if (isTakenOff) {
            const float steerTarget = maxSteerAngle * JoyStick::inputVector.x;
            if (std::fabs(steerTarget - steerAngle) > 0.1f) steerAngle = Mathf::Lerp(steerAngle, steerTarget, step * 0.5f);
            else steerAngle = steerTarget;
            if (right || left) {
                const float turnTarget = right ? maxTurnAngle : -maxTurnAngle;
                if (std::fabs(turnTarget - turnAngle) > 0.1f) turnAngle = Mathf::Lerp(turnAngle, turnTarget, step);
                else turnAngle = turnTarget;
            } else {
                if (std::fabs(turnAngle) > 0.1f) turnAngle = Mathf::Lerp(turnAngle, 0.0f, step);
                else turnAngle = 0;
            }
        }
    }
    // Asked on every step while the stick is held; TakeOff itself refuses until speed and throttle
    // suffice.
    if (!flying && JoyStick::inputVector.y < -0.5f) TakeOff();
    // normalizedSpeed still holds the previous step's value here.
    if (normalizedSpeed > 0 && !running) running = true;
    // running comes back on in flight, because TakeOff clears it and the next moving step sets it.
    // A speed of exactly 0 therefore ends flying as well as rolling.
    if (normalizedSpeed == 0 && running) {
        flying = false;
        running = false;
    }
    // Comes last so that the angles smoothed in this step are the ones applied.
    Movement();
}

void AirplaneControl::Movement() {
    if (!rigBody) return;
    Transform& tr = transform();
    const float step = Time::deltaTime;
    if (isCrashed) {
        // The wreck is driven forwards and slightly down; returning here keeps throttle, steering
        // and gauge code away from it.
        rigBody->AddForce((tr.forward() + Vector3{0, -0.25f, 0}) * kCrashPush);
        rigBody->drag = 1;
        return;
    }
    const float throttle = Throttle();
    float wanted = maxSpeed * throttle;
    if (wanted < 0) wanted = 1;
    // Closes about a third of the gap per second: with a 0.02 s step, 1/150 of it each time.
    targetSpeed = Mathf::Lerp(targetSpeed, wanted, step / 3.0f);

    // Speed along the plane's own nose, so sideways sliding and falling do not count.
    float v = tr.InverseTransformDirection(rigBody->velocity()).z;
    // Rolling backwards reads as creeping forwards, so the plane never counts as stopped.
    if (v < 0) v = 1;
    v = Mathf::Clamp(v, 0.0f, maxSpeed);

    // The clamp above keeps this within 0 to 1, and a zero maxSpeed gives 0 instead of a division
    // by zero. At maxSpeed 100, v = 45 gives 0.45, the medium colour.
    normalizedSpeed = maxSpeed != 0 ? v / maxSpeed : 0.0f;
    if (speedoMeter) {
        speedoMeter->SetFillAmount(v > 1 ? normalizedSpeed : 0.0f);
        if (normalizedSpeed <= 0.3f) speedoMeter->color = lowSpeedCol;
        else if (normalizedSpeed < 0.6f) speedoMeter->color = medSpeedCol;
        else speedoMeter->color = highSpeedCol;
    }

    if (throttle > 0 && engineSound) engineSound->PlayRunningSound();
    // After braking, torqMult keeps its reduced value until the throttle is opened. Braking at
    // throttle 0 makes it 0, and it stays 0 after the brake is released.
    if (!brakesApplied) {
        torqMult = Mathf::Lerp(1.0f, engineTorqueMul, throttle);
    } else if (throttle != 0) {
        torqMult = Mathf::Lerp(1.0f, engineTorqueMul, throttle);
        brakesApplied = false;
    }
    if (VirtualInput::GetButton("Brake")) {
        // Braking scales by throttle a second time: with engineTorqueMul 3 and throttle 0.5,
        // torqMult is first 2 and then 1.
        torqMult = Mathf::Lerp(0.0f, torqMult, throttle);
        brakesApplied = true;
    }

    // On the ground the plane is driven only while slower than the target; in
    // the air and while landing the thrust never stops and drag sets the speed.
    if (v < targetSpeed || flying || landing) rigBody->AddForce(tr.forward() * (kThrust * torqMult));

    if (flying) {
        if (throttle < 0.5f) {
            rigBody->drag = dragWhileLanding;
            // The sink rate gains 5% of the remaining gap to 100 per physics step: from 0 to 5,
            // then 9.75. The step length does not enter, so changing the physics rate changes the
            // feel.
            downSpeed = Mathf::Lerp(downSpeed, 100.0f, 0.05f);
            tr.Translate(Vector3::down() * (downSpeed * step), Space::Self);
            rigBody->useGravity = true;
        } else {
            // Opening the throttle sheds only 1% of the sink rate per step, so a descent fades out
            // gradually.
            downSpeed = Mathf::Lerp(downSpeed, 0.0f, 0.01f);
            tr.Translate(Vector3::down() * (downSpeed * step), Space::Self);
            rigBody->useGravity = false;
            rigBody->drag = minDrag;
        }
        // The root takes pitch, keeps its heading and has no roll; banking is shown on body alone.
        // The sinking and yaw along the root's own axes are thus unaffected by the bank.
        tr.SetLocalEulerAngles(Vector3{takeOffAngle, tr.localEulerAngles().y, 0});
        if (body) body->SetLocalEulerAngles(Vector3{0, 0, -steerAngle});
        // At most 0.5 per physics step at full deflection; a turnAngle of 15 out of 30 gives 0.25.
        // The held turn buttons replace the stick's share, not add to it. Both maxima must be
        // non-zero.
        const float yaw = (right || left) ? 0.5f * turnAngle / maxTurnAngle : 0.5f * steerAngle / maxSteerAngle;
        tr.Rotate(Vector3::up(), yaw, Space::Self);
    } else {
        // This replaces the frame's brake drag, so on the ground the brake
        // works mainly through torqMult.
        rigBody->drag = landing ? dragWhileLanding : minDrag;
        RotateWheels();
    }
}

// Uses the signed speed, unlike Movement, so the wheels also turn backwards. Expects a rigidbody,
// which Movement has already checked. The two rear groups spin with opposite signs about z.
void AirplaneControl::RotateWheels() {
    const float w = transform().InverseTransformDirection(rigBody->velocity()).z;
    const float turn = 1.125f * w;
    if (frontWheel) frontWheel->Rotate(Vector3{turn, 0, 0}, Space::Self);
    for (Transform* t : {rearWheel1, rearWheel5})
        if (t) t->Rotate(Vector3{0, 0, -turn}, Space::Self);
    for (Transform* t : {rearWheel2, rearWheel3, rearWheel4, rearWheel6})
        if (t) t->Rotate(Vector3{0, 0, turn}, Space::Self);
}

Routine AirplaneControl::TakenOffAfter() {
    co_await Wait::Seconds(1);
    isTakenOff = true;
}

void AirplaneControl::TakeOff() {
    // Speed is a share of maxSpeed: at maxSpeed 100 the plane needs 50 forwards and a throttle
    // above 0.7.
    if (!(normalizedSpeed >= 0.5f && Throttle() > 0.7f)) return;
    StartCoroutine(TakenOffAfter());
    if (landingGearButton) landingGearButton->interactable = true;
    flying = true;
    running = false;
    if (rigBody) {
        rigBody->useGravity = false;
        // Movement writes the rotation itself in flight, so physics must not turn the body as
        // well; Land lifts the freeze.
        rigBody->constraints = RigidbodyConstraints::FreezeRotation;
    }
}

void AirplaneControl::Land() {
    // The animator's "Open" parameter decides, not isGearOpen; without an animator the gear counts
    // as up.
    const bool gearDown = landingGearAnim && landingGearAnim->GetBool("Open");
    // Gear down at 0.5 lands. Gear up blasts at any speed. Gear down at 0.3 or slower blasts a
    // flying plane but leaves one already on the ground alone.
    if (normalizedSpeed > 0.3f && gearDown) {
        flying = false;
        // Stays set until StopLanding, keeping landing drag and unbroken thrust during the
        // roll-out.
        landing = true;
        running = true;
        if (landingGearButton) landingGearButton->interactable = false;
        if (rigBody) {
            rigBody->useGravity = true;
            rigBody->constraints = RigidbodyConstraints::None;
        }
        for (Transform* at : {smokePos1, smokePos2}) {
            if (!at || !smoke.build) continue;
            Entity* puff = Instantiate(smoke, at->position(), at->rotation());
            Destroy(puff, 3);
        }
    } else if (flying || !gearDown) {
        Blast();
    }
}

// Only changes the plane's state; the level's result is left to the caller. Movement's crash
// branch takes over on the next step if the engine is on.
void AirplaneControl::Blast() {
    if (blastObj) blastObj->SetActive(true);
    if (rigBody) rigBody->drag = 0;
    isCrashed = true;
    flying = false;
}

void AirplaneControl::Sink() {
    // Makes OnCollisionEnter ignore whatever the sinking plane touches afterwards.
    isSinked = true;
    const Vector3 at = transform().position();
    // Each splash keeps its template's own rotation; only the place is ours.
    auto splash = [&](const Template& t, float height) {
        if (!t.build) return;
        Entity* e = Instantiate(t);
        e->transform().SetPosition(Vector3{at.x, height, at.z});
        Destroy(e, 3);
    };
    // The heights are fixed in world space, so the splashes appear there whatever the plane's own
    // height.
    splash(surfaceSplash, 13);
    splash(waterSplash, 12);
    if (sink) sink->SetEnabled(true);
    Destroy(&entity(), 5);
}

Routine AirplaneControl::FailAfter(float seconds) {
    co_await Wait::Seconds(seconds);
    if (GamePlayManager::instance) GamePlayManager::instance->LevelFailed();
}

void AirplaneControl::OnCollisionEnter(Collision& collision) {
    // The first impact alone decides the level; later bumps of the wreck are ignored.
    if (isSinked || once) return;
    once = true;
    if (engineSound) {
        StopSource(engineSound->flyingSound);
        StopSource(engineSound->runningSound);
    }
    if (collision.CompareTag("Target")) {
        if (camScript) camScript->SetEnabled(false);
        if (Level::instance) Level::instance->taskComplete();
    } else {
        if (SoundController::instance) {
            SoundController::instance->GamePlayMusicOff();
            if (SoundController::instance->groundHit) SoundController::instance->groundHit->Play();
        }
        if (GamePlayManager::instance) GamePlayManager::instance->levelCompleted = false;
        // The explosion is seen before the failure panel.
        StartCoroutine(FailAfter(3));
    }
    // Reached after hitting the target too: the plane blows up whether the level was won or lost.
    Blast();
}

void AirplaneControl::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Water")) return;
    if (engineSound) {
        StopSource(engineSound->flyingSound);
        StopSource(engineSound->runningSound);
    }
    if (SoundController::instance) {
        SoundController::instance->GamePlayMusicOff();
        if (SoundController::instance->WaterSplash) SoundController::instance->WaterSplash->Play();
    }
    if (camScript) camScript->SetEnabled(false);
    Sink();
    // Water fails the level at once, without the three-second wait. After an earlier collision the
    // plane still sinks, but that collision's result stands.
    if (!once) {
        once = true;
        if (GamePlayManager::instance) GamePlayManager::instance->LevelFailed();
    }
}

void AirplaneControl::ToggleLandingGear() {
    Log::Info("Landing Gear Button Pressed");
    // The flag flips as soon as the animation is started, so a second press reverses the gear
    // without waiting for it to finish.
    if (isGearOpen) CloseLandingGear();
    else OpenLandingGear();
}

void AirplaneControl::OpenLandingGear() {
    if (landingGearAnim) landingGearAnim->Play("Open_Landing_Gear");
    isGearOpen = true;
}

void AirplaneControl::CloseLandingGear() {
    if (landingGearAnim) landingGearAnim->Play("Close_Landing_Gear");
    isGearOpen = false;
}

std::string AirplaneControl::DebugInfo() const {
    // The first match wins, so the order matters: a crashed plane that sank reads "sunk", and
    // flying precedes running because both can be true in the air.
    const char* state = isSinked    ? "sunk"
                        : isCrashed ? "crashed"
                        : flying    ? "flying"
                        : running   ? "rolling"
                                    : "parked";
    return fmt::format("{} engine={} speed={:.2f} gear={}", state, isEngineTurnedOn ? "on" : "off", normalizedSpeed,
                       isGearOpen ? "open" : "closed");
}

}  // namespace sky
