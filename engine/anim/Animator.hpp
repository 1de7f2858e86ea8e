#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace sky {

class AnimatorController;

enum class AnimatorUpdateMode {
    Normal,        // game time: stops at time scale 0
    UnscaledTime,  // real time: menus that animate while the game is paused
};

// Runs an AnimatorController on its entity (one layer): keeps the current
// state, the parameters and any cross-fade, and applies the states' tracks
// once a frame, after Update and the routines, before LateUpdate.
class Animator final : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller);

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;
    // Off: becoming active again after being disabled starts over in the
    // default state with the parameters at their defaults. On: it carries on
    // where it was. (What a builder sets before the first activation stays.)
    bool keepStateOnDisable = false;

    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

    // Switches to a state at once, cancelling any cross-fade. With a
    // normalized time it jumps there; without one, a different state starts
    // from its beginning and the current state just carries on.
    void Play(std::string_view state, float normalizedTime = -1);
    // Cross-fades into a state over `seconds`.
    void CrossFade(std::string_view state, float seconds);

    void SetBool(std::string_view name, bool value);
    // Reads bools and triggers alike; false for an unknown name.
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Layer 0's state; during a cross-fade that is still the state it leaves.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view name) const { return GetCurrentStateName() == name; }
    // Passes through the current state: 0 at its start, 1 at its end, and on
    // past 1 (a looping state's whole part counts the loops).
    float GetCurrentNormalizedTime() const;
    bool IsInTransition() const { return inTransition_; }
    // The state a cross-fade is heading to; "" when there is none.
    const std::string& GetNextStateName() const;

    // Moves on by `dt` seconds and applies the tracks. The animator system
    // calls it each frame with the delta of the update mode.
    void Tick(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Animator"; }
    std::string DebugInfo() const override;

private:
    void Reset();
    bool Ready() const;
    int Parameter(std::string_view name, const char* what) const;
    void Begin(int state, float duration);
    void CheckTransitions();
    void Apply();
    Transform* Target(const std::string& path);
    void ReportProblems();

    std::shared_ptr<AnimatorController> controller_;
    std::vector<char> values_;  // one per controller parameter
    int current_ = -1;
    int next_ = -1;
    float time_ = 0;      // seconds into the current state
    float nextTime_ = 0;  // seconds into the state being faded in
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    bool inTransition_ = false;
    bool wasDisabled_ = false;
    std::unordered_map<std::string, Handle<Transform>> targets_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace sky
