#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {

namespace {

using Controller = AnimatorController;
using State = AnimatorController::State;

const std::string kNone;

// Time within one pass of a state: wrapped when it loops, held at the end otherwise.
float LocalTime(const State& s, float t) {
    if (s.loop) return Mathf::Repeat(t, s.length);
    return Mathf::Clamp(t, 0.0f, s.length);
}

float SampleFloat(const std::vector<FloatKey>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const FloatKey& b = keys[i];
        if (t <= b.time) {
            const FloatKey& a = keys[i - 1];
            float span = b.time - a.time;
            return span > 0 ? Mathf::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

bool SampleBool(const std::vector<BoolKey>& keys, float t) {
    bool v = keys.empty() ? false : keys.front().value;
    for (const BoolKey& k : keys) {
        if (k.time > t) break;
        v = k.value;
    }
    return v;
}

PoseKey SamplePose(const std::vector<PoseKey>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const PoseKey& b = keys[i];
        if (t <= b.time) {
            const PoseKey& a = keys[i - 1];
            float span = b.time - a.time;
            float u = span > 0 ? (t - a.time) / span : 1.0f;
            return PoseKey{t, Vector3::Lerp(a.position, b.position, u), Quaternion::Slerp(a.rotation, b.rotation, u),
                           Vector3::Lerp(a.scale, b.scale, u)};
        }
    }
    return keys.back();
}

template <class Track>
const Track* Match(const std::vector<Track>& tracks, const Track& t) {
    for (const Track& o : tracks) {
        if constexpr (requires { o.path; }) {
            if (o.path == t.path) return &o;
        } else {
            if (o.property == t.property) return &o;
        }
    }
    return nullptr;
}

void WritePose(Transform& tr, unsigned channels, const PoseKey& p) {
    if (channels & Controller::kPosition) tr.SetLocalPosition(p.position);
    if (channels & Controller::kRotation) tr.SetLocalRotation(p.rotation);
    if (channels & Controller::kScale) tr.SetLocalScale(p.scale);
}

}  // namespace

Animator::Animator(std::shared_ptr<AnimatorController> controller) : controller_(std::move(controller)) { Reset(); }

void Animator::Awake() {
    if (Engine* e = Engine::TryCurrent()) e->System<AnimatorSystem>().Register(*this);
    ReportProblems();
}

void Animator::OnEnable() {
    if ((wasDisabled_ && !keepStateOnDisable) || current_ < 0) Reset();
    wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    targets_.clear();
    current_ = -1;
    Reset();
    ReportProblems();
}

void Animator::ReportProblems() {
    if (!controller_) return;
    for (const std::string& p : controller_->Problems())
        Log::Error("Animator on '{}': its controller is faulty: {}", entity().Path(), p);
}

bool Animator::Ready() const { return controller_ && !controller_->states().empty() && current_ >= 0; }

void Animator::Reset() {
    inTransition_ = false;
    next_ = -1;
    time_ = nextTime_ = fadeElapsed_ = fadeDuration_ = 0;
    values_.clear();
    current_ = -1;
    if (!controller_ || controller_->states().empty()) return;
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue ? 1 : 0);
    current_ = std::clamp(controller_->defaultState(), 0, static_cast<int>(controller_->states().size()) - 1);
}

int Animator::Parameter(std::string_view name, const char* what) const {
    if (!controller_) {
        if (warned_.insert(std::string("controller")).second)
            Log::Warning("Animator on '{}': {}(\"{}\") ignored, no controller is set", entity().Path(), what, name);
        return -1;
    }
    int i = controller_->ParameterIndex(name);
    if (i < 0 && warned_.insert(std::string(name)).second)
        Log::Warning("Animator on '{}': parameter '{}' does not exist", entity().Path(), name);
    if (i >= 0 && static_cast<std::size_t>(i) >= values_.size()) return -1;  // not yet reset
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, "SetBool");
    if (i < 0) return;
    if (controller_->parameters()[static_cast<std::size_t>(i)].type != Controller::Parameter::Type::Bool) {
        Log::Warning("Animator on '{}': '{}' is a trigger, use SetTrigger", entity().Path(), name);
        return;
    }
    values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, "SetTrigger");
    if (i < 0) return;
    if (controller_->parameters()[static_cast<std::size_t>(i)].type != Controller::Parameter::Type::Trigger) {
        Log::Warning("Animator on '{}': '{}' is a bool, use SetBool", entity().Path(), name);
        return;
    }
    values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, "ResetTrigger");
    if (i >= 0 && controller_->parameters()[static_cast<std::size_t>(i)].type == Controller::Parameter::Type::Trigger)
        values_[static_cast<std::size_t>(i)] = 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) {
        Log::Warning("Animator on '{}': Play(\"{}\") ignored, no controller is set", entity().Path(), state);
        return;
    }
    int i = controller_->StateIndex(state);
    if (i < 0) {
        Log::Warning("Animator on '{}': no state named '{}'", entity().Path(), state);
        return;
    }
    if (current_ < 0) Reset();
    const State& s = controller_->states()[static_cast<std::size_t>(i)];
    bool same = i == current_ && !inTransition_;
    inTransition_ = false;
    next_ = -1;
    if (normalizedTime >= 0) time_ = normalizedTime * s.length;
    else if (!same) time_ = 0;
    current_ = i;
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (!controller_) return Play(state);
    int i = controller_->StateIndex(state);
    if (i < 0) {
        Log::Warning("Animator on '{}': no state named '{}'", entity().Path(), state);
        return;
    }
    if (current_ < 0) Reset();
    Begin(i, seconds);
}

const std::string& Animator::GetCurrentStateName() const {
    return Ready() ? controller_->states()[static_cast<std::size_t>(current_)].name : kNone;
}

const std::string& Animator::GetNextStateName() const {
    return Ready() && inTransition_ ? controller_->states()[static_cast<std::size_t>(next_)].name : kNone;
}

float Animator::GetCurrentNormalizedTime() const {
    if (!Ready()) return 0;
    return time_ / controller_->states()[static_cast<std::size_t>(current_)].length;
}

void Animator::Begin(int state, float duration) {
    if (duration <= 0) {
        current_ = state;
        time_ = 0;
        inTransition_ = false;
        next_ = -1;
        return;
    }
    next_ = state;
    nextTime_ = 0;
    fadeElapsed_ = 0;
    fadeDuration_ = duration;
    inTransition_ = true;
}

void Animator::CheckTransitions() {
    const auto& states = controller_->states();
    const std::string& here = states[static_cast<std::size_t>(current_)].name;
    float normalized = GetCurrentNormalizedTime();
    // Any-state transitions first, then the current state's own, each in the order made.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Controller::Transition& t : controller_->transitions()) {
            bool any = t.from.empty();
            if (any != (pass == 0)) continue;
            if (!any && t.from != here) continue;
            int to = controller_->StateIndex(t.to);
            if (to < 0) continue;
            if (any && to == current_ && !t.canTransitionToSelf) continue;
            if (t.exitTime >= 0 && normalized < t.exitTime) continue;
            if (t.conditions.empty() && t.exitTime < 0) continue;
            bool holds = true;
            for (const Controller::Condition& c : t.conditions) {
                int p = controller_->ParameterIndex(c.parameter);
                bool v = p >= 0 && values_[static_cast<std::size_t>(p)] != 0;
                holds = p >= 0 && (c.kind == Controller::Condition::Kind::IfNot ? !v : v);
                if (!holds) break;
            }
            if (!holds) continue;
            for (const Controller::Condition& c : t.conditions)
                if (c.kind == Controller::Condition::Kind::Trigger)
                    values_[static_cast<std::size_t>(controller_->ParameterIndex(c.parameter))] = 0;
            Begin(to, t.duration);
            return;
        }
    }
}

void Animator::Tick(float dt) {
    if (!controller_ || controller_->states().empty()) return;
    if (current_ < 0) Reset();
    const auto& states = controller_->states();
    float step = dt * speed;
    time_ += step * states[static_cast<std::size_t>(current_)].speed;
    if (inTransition_) {
        nextTime_ += step * states[static_cast<std::size_t>(next_)].speed;
        fadeElapsed_ += step;
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            time_ = nextTime_;
            inTransition_ = false;
            next_ = -1;
        }
    }
    if (!inTransition_) CheckTransitions();
    Apply();
}

Transform* Animator::Target(const std::string& path) {
    auto it = targets_.find(path);
    if (it != targets_.end() && it->second) return it->second.get();
    Transform* t = nullptr;
    if (path.empty()) t = &transform();
    else if (Entity* e = entity().FindChild(path)) t = &e->transform();
    if (!t) {
        if (warned_.insert("path:" + path).second)
            Log::Warning("Animator on '{}': no child at '{}' to animate", entity().Path(), path);
        return nullptr;
    }
    targets_[path] = Handle<Transform>(t);
    return t;
}

void Animator::Apply() {
    const auto& states = controller_->states();
    const State& cur = states[static_cast<std::size_t>(current_)];
    const State* nxt = inTransition_ ? &states[static_cast<std::size_t>(next_)] : nullptr;
    const float w = nxt ? Mathf::Clamp01(fadeElapsed_ / fadeDuration_) : 0.0f;
    const float tc = LocalTime(cur, time_);
    const float tn = nxt ? LocalTime(*nxt, nextTime_) : 0.0f;

    // Poses: what both states animate blends, what only one animates follows it.
    for (const auto& track : cur.poses) {
        Transform* tr = Target(track.path);
        if (!tr) continue;
        PoseKey a = SamplePose(track.keys, tc);
        const auto* other = nxt ? Match(nxt->poses, track) : nullptr;
        if (other) {
            PoseKey b = SamplePose(other->keys, tn);
            a.position = Vector3::Lerp(a.position, b.position, w);
            a.rotation = Quaternion::Slerp(a.rotation, b.rotation, w);
            a.scale = Vector3::Lerp(a.scale, b.scale, w);
            WritePose(*tr, track.channels & other->channels, a);
            WritePose(*tr, track.channels & ~other->channels, a);
            WritePose(*tr, other->channels & ~track.channels, b);
        } else {
            WritePose(*tr, track.channels, a);
        }
    }
    if (nxt)
        for (const auto& track : nxt->poses)
            if (!Match(cur.poses, track))
                if (Transform* tr = Target(track.path)) WritePose(*tr, track.channels, SamplePose(track.keys, tn));

    for (const auto& track : cur.floats) {
        if (!track.apply) continue;
        float v = SampleFloat(track.keys, tc);
        if (const auto* other = nxt ? Match(nxt->floats, track) : nullptr)
            v = Mathf::Lerp(v, SampleFloat(other->keys, tn), w);
        track.apply(*this, v);
    }
    if (nxt)
        for (const auto& track : nxt->floats)
            if (track.apply && !Match(cur.floats, track)) track.apply(*this, SampleFloat(track.keys, tn));

    // A flag cannot be half set: it follows the state that has the larger share.
    const State& boolsFrom = (nxt && w >= 0.5f) ? *nxt : cur;
    const float tb = &boolsFrom == &cur ? tc : tn;
    for (const auto& track : boolsFrom.bools)
        if (track.apply) track.apply(*this, SampleBool(track.keys, tb));
}

std::string Animator::DebugInfo() const {
    if (!Ready()) return controller_ ? "inactive" : "no controller";
    std::string out = fmt::format("state={} t={:.2f}", GetCurrentStateName(), GetCurrentNormalizedTime());
    if (inTransition_) out += fmt::format(" ->{}", GetNextStateName());
    const auto& params = controller_->parameters();
    for (std::size_t i = 0; i < params.size() && i < values_.size(); ++i)
        out += fmt::format(" {}={}", params[i].name, values_[i] != 0);
    return out;
}

}  // namespace sky
