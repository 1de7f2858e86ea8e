#include "engine/anim/AnimatorController.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"

namespace sky {

namespace {

template <class K>
std::vector<K> Sorted(std::vector<K> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
    return keys;
}

}  // namespace

AnimatorController::State& AnimatorController::State::Loop(bool on) {
    loop = on;
    return *this;
}

AnimatorController::State& AnimatorController::State::Speed(float s) {
    speed = s;
    return *this;
}

AnimatorController::State& AnimatorController::State::AnimatePose(std::string path, std::vector<PoseKey> keys,
                                                                  unsigned channels) {
    poses.push_back(PoseTrack{std::move(path), channels, Sorted(std::move(keys))});
    return *this;
}

AnimatorController::State& AnimatorController::State::AnimateFloat(std::string property, std::vector<FloatKey> keys,
                                                                   std::function<void(Animator&, float)> apply) {
    floats.push_back(FloatTrack{std::move(property), Sorted(std::move(keys)), std::move(apply)});
    return *this;
}

AnimatorController::State& AnimatorController::State::AnimateBool(std::string property, std::vector<BoolKey> keys,
                                                                  std::function<void(Animator&, bool)> apply) {
    bools.push_back(BoolTrack{std::move(property), Sorted(std::move(keys)), std::move(apply)});
    return *this;
}

AnimatorController::State& AnimatorController::State::DriveParameter(const std::string& parameter,
                                                                     std::vector<BoolKey> keys) {
    return AnimateBool("parameter:" + parameter, std::move(keys),
                       [parameter](Animator& a, bool v) { a.SetBool(parameter, v); });
}

AnimatorController::Transition& AnimatorController::Transition::WhenBool(std::string parameter, bool value) {
    conditions.push_back(Condition{value ? Condition::Kind::If : Condition::Kind::IfNot, std::move(parameter)});
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::WhenTrigger(std::string parameter) {
    conditions.push_back(Condition{Condition::Kind::Trigger, std::move(parameter)});
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::Duration(float seconds) {
    duration = std::max(0.0f, seconds);
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::ExitTime(float normalizedTime) {
    exitTime = normalizedTime;
    return *this;
}

AnimatorController::Transition& AnimatorController::Transition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorController::State& AnimatorController::AddState(std::string name, float length) {
    if (StateIndex(name) >= 0) Log::Error("animator controller: state '{}' is defined twice; the first one wins", name);
    if (!(length > 0)) {
        Log::Error("animator controller: state '{}' needs a positive length in seconds, got {}; using 1", name, length);
        length = 1;
    }
    states_.push_back(State{});
    states_.back().name = std::move(name);
    states_.back().length = length;
    return states_.back();
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int i = StateIndex(name);
    if (i < 0) {
        Log::Error("animator controller: no state '{}' to make the default", name);
        return;
    }
    defaultState_ = i;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    if (ParameterIndex(name) >= 0) {
        Log::Error("animator controller: parameter '{}' is defined twice", name);
        return *this;
    }
    parameters_.push_back(Parameter{std::move(name), Parameter::Type::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    if (ParameterIndex(name) >= 0) {
        Log::Error("animator controller: parameter '{}' is defined twice", name);
        return *this;
    }
    parameters_.push_back(Parameter{std::move(name), Parameter::Type::Trigger, false});
    return *this;
}

AnimatorController::Transition& AnimatorController::AddTransition(std::string from, std::string to) {
    transitions_.push_back(Transition{});
    transitions_.back().from = std::move(from);
    transitions_.back().to = std::move(to);
    return transitions_.back();
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(std::string to) {
    return AddTransition("", std::move(to));
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> out;
    if (states_.empty()) out.push_back("it has no states");
    for (const Transition& t : transitions_) {
        std::string label = fmt::format("transition '{}' -> '{}'", t.from.empty() ? "any state" : t.from, t.to);
        if (!t.from.empty() && StateIndex(t.from) < 0) out.push_back(label + ": no state named '" + t.from + "'");
        if (StateIndex(t.to) < 0) out.push_back(label + ": no state named '" + t.to + "'");
        if (t.conditions.empty() && t.exitTime < 0)
            out.push_back(label + ": has neither a condition nor an exit time, so it would fire every frame");
        for (const Condition& c : t.conditions) {
            int p = ParameterIndex(c.parameter);
            if (p < 0) {
                out.push_back(label + ": no parameter named '" + c.parameter + "'");
                continue;
            }
            bool trigger = parameters_[static_cast<std::size_t>(p)].type == Parameter::Type::Trigger;
            if (trigger != (c.kind == Condition::Kind::Trigger))
                out.push_back(label + ": parameter '" + c.parameter + "' is a " + (trigger ? "trigger" : "bool") +
                              " but is tested as a " + (trigger ? "bool" : "trigger"));
        }
    }
    for (const State& s : states_)
        for (const BoolTrack& b : s.bools)
            if (b.property.starts_with("parameter:") && ParameterIndex(std::string_view(b.property).substr(10)) < 0)
                out.push_back("state '" + s.name + "' drives unknown parameter '" + b.property.substr(10) + "'");
    return out;
}

}  // namespace sky
