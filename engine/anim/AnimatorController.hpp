#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class Animator;

struct FloatKey {
    float time = 0;  // seconds into the state
    float value = 0;
};

struct BoolKey {
    float time = 0;
    bool value = false;
};

struct PoseKey {
    float time = 0;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
};

// A state machine for animators, built in code and shared by every animator
// that uses it: named states that drive properties over time, bool and
// trigger parameters, and transitions on those parameters.
//
// Properties are driven through tracks: a pose track moves a transform (the
// animator's own, or a descendant's by path), a float or bool track calls a
// setter with the animator, so a state can fade a canvas group or switch a
// flag without this module knowing either type.
class AnimatorController {
public:
    // Which parts of a pose a pose track writes.
    static constexpr unsigned kPosition = 1, kRotation = 2, kScale = 4, kPose = 7;

    struct PoseTrack {
        std::string path;  // relative to the animator's entity; "" for itself
        unsigned channels = kPose;
        std::vector<PoseKey> keys;
    };
    struct FloatTrack {
        std::string property;  // tracks with the same name blend across a transition
        std::vector<FloatKey> keys;
        std::function<void(Animator&, float)> apply;
    };
    struct BoolTrack {
        std::string property;
        std::vector<BoolKey> keys;  // the value of the last key at or before the time
        std::function<void(Animator&, bool)> apply;
    };

    struct State {
        std::string name;
        float length = 1;  // seconds of one pass; normalized time 1 at its end
        bool loop = false;
        float speed = 1;
        std::vector<PoseTrack> poses;
        std::vector<FloatTrack> floats;
        std::vector<BoolTrack> bools;

        State& Loop(bool on = true);
        State& Speed(float s);
        // Keys are sorted by time; between keys values are interpolated
        // (rotation by the shortest turn), past the ends they hold.
        State& AnimatePose(std::string path, std::vector<PoseKey> keys, unsigned channels = kPose);
        State& AnimateFloat(std::string property, std::vector<FloatKey> keys, std::function<void(Animator&, float)> apply);
        State& AnimateBool(std::string property, std::vector<BoolKey> keys, std::function<void(Animator&, bool)> apply);
        // Drives one of the animator's own bool parameters, e.g. a gear state
        // that reports "Open" once the gear is down.
        State& DriveParameter(const std::string& parameter, std::vector<BoolKey> keys);
    };

    struct Condition {
        enum class Kind { If, IfNot, Trigger };
        Kind kind = Kind::If;
        std::string parameter;
    };

    struct Transition {
        std::string from;  // "" for any state
        std::string to;
        std::vector<Condition> conditions;  // all must hold
        float duration = 0;                 // seconds of cross-fade; 0 switches at once
        float exitTime = -1;                // normalized time the source must reach first; < 0 for none
        bool canTransitionToSelf = false;   // for any-state transitions

        Transition& WhenBool(std::string parameter, bool value);
        Transition& WhenTrigger(std::string parameter);
        Transition& Duration(float seconds);
        Transition& ExitTime(float normalizedTime);
        Transition& ToSelf(bool allowed = true);
    };

    struct Parameter {
        enum class Type { Bool, Trigger };
        std::string name;
        Type type = Type::Bool;
        bool defaultValue = false;
    };

    // The first state added is the default one an animator starts in.
    State& AddState(std::string name, float length = 1);
    void SetDefaultState(std::string_view name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    // From one named state; checked in the order they were added.
    Transition& AddTransition(std::string from, std::string to);
    // From whatever state is current; checked before the current state's own.
    Transition& AddAnyStateTransition(std::string to);

    const std::deque<State>& states() const { return states_; }
    const std::deque<Transition>& transitions() const { return transitions_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    int defaultState() const { return defaultState_; }
    // Index of a state or parameter by name, or -1.
    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;

    // What is wrong with the controller, one line each (unknown states or
    // parameters in transitions, a transition that would fire every frame …);
    // empty when it is sound. Animators log these once.
    std::vector<std::string> Problems() const;

private:
    std::deque<State> states_;  // a deque, so references from AddState stay valid
    std::deque<Transition> transitions_;
    std::vector<Parameter> parameters_;
    int defaultState_ = 0;
};

}  // namespace sky
