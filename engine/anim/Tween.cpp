/*
 * Builds a timeline of steps and plays it by sweeping a play head across it. The Append methods go
 * through Add, which places the step and grows duration_; a start value is read only when
 * ApplyStep first reaches the step. Advance cuts dt into pieces that stay within one pass and
 * hands them to Sweep, which applies the crossed steps. A destroyed target or a callback that
 * kills the tween clears active_, so it is tested again after each sweep.
 */
#include "engine/anim/Tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/TweenSystem.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace sky {

namespace {

float Eased(Ease e, float u) {
    switch (e) {
        case Ease::Linear: return u;
        case Ease::InQuad: return u * u;
        case Ease::OutQuad: return 1 - (1 - u) * (1 - u);
        case Ease::InOutQuad: return u < 0.5f ? 2 * u * u : 1 - (2 - 2 * u) * (2 - 2 * u) / 2;
        case Ease::InOutSine: return -(std::cos(Mathf::PI * u) - 1) / 2;
    }
    return u;
}

float Seconds(float s) { return s > 0 ? s : 0.0f; }  // NaN and negatives count as instant

}  // namespace

std::shared_ptr<Tween> Tween::Sequence() {
    auto t = std::make_shared<Tween>();
    if (Engine* e = Engine::TryCurrent()) e->System<TweenSystem>().Add(t);
    else Log::Warning("Tween::Sequence: no engine is running, the sequence moves only when advanced by hand");
    return t;
}

// A joined step shares the previous start, and duration_ follows the latest end, not the last
// step. Steps of 2 s, a joined 3 s and 1 s start at 0, 0 and 3, and the pass lasts 4 s. The
// returned reference holds only until the next Add, which may reallocate steps_.
Tween::Step& Tween::Add(Step s) {
    s.start = joinNext_ ? lastStart_ : duration_;
    lastStart_ = s.start;
    joinNext_ = false;
    duration_ = std::max(duration_, s.start + s.length);
    steps_.push_back(std::move(s));
    return steps_.back();
}

Tween& Tween::AppendLocalRotate(Transform& target, Vector3 eulerDeg, float seconds, Ease ease) {
    return AppendLocalRotate(target, Quaternion::Euler(eulerDeg), seconds, ease);
}

Tween::Step& Tween::AddTransformStep(Kind kind, Transform& target, float seconds, Ease ease) {
    Step s;
    s.kind = kind;
    s.target = &target;
    s.hasTarget = true;
    s.length = Seconds(seconds);
    s.ease = ease;
    return Add(std::move(s));
}

Tween& Tween::AppendLocalRotate(Transform& target, Quaternion rotation, float seconds, Ease ease) {
    AddTransformStep(Kind::Rotate, target, seconds, ease).toQ = rotation.normalized();
    return *this;
}

Tween& Tween::AppendLocalMove(Transform& target, Vector3 position, float seconds, Ease ease) {
    AddTransformStep(Kind::Move, target, seconds, ease).toV = position;
    return *this;
}

Tween& Tween::AppendScale(Transform& target, Vector3 scale, float seconds, Ease ease) {
    AddTransformStep(Kind::Scale, target, seconds, ease).toV = scale;
    return *this;
}

Tween& Tween::AppendFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                          Ease ease) {
    if (!get || !set) {
        Log::Error("Tween::AppendFloat needs both a getter and a setter; the step is left out");
        return *this;
    }
    Step s;
    s.kind = Kind::Float;
    s.get = std::move(get);
    s.set = std::move(set);
    s.toF = to;
    s.length = Seconds(seconds);
    s.ease = ease;
    Add(std::move(s));
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    Step s;
    s.length = Seconds(seconds);
    Add(std::move(s));
    return *this;
}

Tween& Tween::Join() {
    // With no step before it there is nothing to join, so the request is dropped.
    joinNext_ = !steps_.empty();
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1, and 0 becomes one pass.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}

Tween& Tween::SetLink(Component& owner) {
    link_ = &owner;
    // Tells a tween that was never linked from one whose owner is gone.
    linked_ = true;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

void Tween::Play() {
    if (active_) playing_ = true;
}

void Tween::Pause() { playing_ = false; }

void Tween::TogglePause() {
    if (playing_) Pause();
    else Play();
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete) {
        // passTime_ counts in playing direction, so a backward yoyo pass has its play head at
        // duration_ - passTime_: 1 s into a 4 s pass is 3, swept down to 0.
        bool forward = loopType_ != LoopType::Yoyo || completedLoops_ % 2 == 0;
        double p = forward ? passTime_ : duration_ - passTime_;
        Sweep(p, forward ? duration_ : 0.0);
        if (!active_) return;
        passTime_ = duration_;
        // The state is final before the callback runs, so a Kill from inside it returns at once.
        complete_ = true;
        active_ = false;
        if (onComplete_) onComplete_();
        return;
    }
    active_ = false;
}

bool Tween::ApplyStep(Step& s, double at) {
    if (s.kind == Kind::Interval) return true;
    Transform* tr = s.hasTarget ? s.target.get() : nullptr;
    if (s.hasTarget && !tr) {
        // The target was destroyed: the tween has nothing left to move.
        active_ = false;
        return false;
    }
    // Captured when first reached, not when appended, so a step following another on the same
    // target starts from where that one left it.
    if (!s.captured) {
        switch (s.kind) {
            case Kind::Rotate: s.fromQ = tr->localRotation(); break;
            case Kind::Move: s.fromV = tr->localPosition(); break;
            case Kind::Scale: s.fromV = tr->localScale(); break;
            case Kind::Float: s.fromF = s.get(); break;
            case Kind::Interval: break;
        }
        s.captured = true;
    }
    // Sweep may pass a time before the step's start or past its end; the clamp turns that into its
    // first or last value. An instant step goes straight to its goal, which also avoids dividing
    // by zero.
    float u = s.length > 0 ? static_cast<float>(std::clamp(at, 0.0, static_cast<double>(s.length)) / s.length) : 1.0f;
    float e = Eased(s.ease, u);
    switch (s.kind) {
        case Kind::Rotate: tr->SetLocalRotation(Quaternion::Slerp(s.fromQ, s.toQ, e)); break;
        case Kind::Move: tr->SetLocalPosition(Vector3::LerpUnclamped(s.fromV, s.toV, e)); break;
        case Kind::Scale: tr->SetLocalScale(Vector3::LerpUnclamped(s.fromV, s.toV, e)); break;
        case Kind::Float: s.set(Mathf::LerpUnclamped(s.fromF, s.toF, e)); break;
        case Kind::Interval: break;
    }
    return true;
}

void Tween::Sweep(double p0, double p1) {
    // Both bounds are inclusive, so a step skipped over in one long frame still lands on its end.
    // Steps of 0..1 and 1..3 swept from 0.5 to 2 leave the first finished and the second halfway.
    if (p1 >= p0) {
        for (Step& s : steps_)
            if (s.start + s.length >= p0 && s.start <= p1)
                if (!ApplyStep(s, p1 - s.start)) return;
    } else {
        // Reverse order lets the earlier of two steps on one target write last, as its value
        // counts when moving back.
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
            if (it->start <= p0 && it->start + it->length >= p1)
                if (!ApplyStep(*it, p1 - it->start)) return;
    }
}

void Tween::Advance(float dt) {
    // Written as a negation so that a NaN dt is turned away too.
    if (!active_ || !playing_ || !(dt > 0)) return;
    if (linked_ && !link_.alive()) {
        active_ = false;
        return;
    }
    // Handled apart because the loop below takes steps of at most duration_, so with a zero
    // duration an endless tween would never use up its time.
    if (duration_ <= 0) {
        // Nothing but instant steps: one sweep finishes every loop at once.
        Sweep(0, 0);
        if (!active_) return;
        if (loops_ < 0) return;  // an endless loop of nothing: hold still
        completedLoops_ = loops_;
        complete_ = true;
        active_ = false;
        if (onComplete_) onComplete_();
        return;
    }
    double remaining = dt;
    // Time left over from one pass carries into the next: a dt of 2.5 on a 1 s tween with three
    // loops finishes two passes and stops 0.5 into the third.
    while (remaining > 0 && active_) {
        bool forward = loopType_ != LoopType::Yoyo || completedLoops_ % 2 == 0;
        double step = std::min(remaining, duration_ - passTime_);
        double next = passTime_ + step;
        Sweep(forward ? passTime_ : duration_ - passTime_, forward ? next : duration_ - next);
        if (!active_) return;
        passTime_ = next;
        remaining -= step;
        if (passTime_ >= duration_) {
            ++completedLoops_;
            if (loops_ >= 0 && completedLoops_ >= loops_) {
                complete_ = true;
                active_ = false;
                if (onComplete_) onComplete_();
                return;
            }
            passTime_ = 0;
        }
    }
}

}  // namespace sky
