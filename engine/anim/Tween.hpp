#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace sky {

class Component;
class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };
enum class LoopType {
    Restart,  // every pass runs forward
    Yoyo,     // passes run forward and backward in turn
};

// A timeline of steps that move transforms (or any float) to target values,
// built in code and advanced by the TweenSystem each frame with game time.
// Each step takes its start value from where its target is when the step is
// first reached, and keeps it for every later loop, so a yoyo swings back to
// exactly where the sequence began.
class Tween {
public:
    // A new empty sequence, playing, advanced by the current engine's tween
    // system. Without an engine it only moves when Advance is called.
    static std::shared_ptr<Tween> Sequence();

    // Turns the target's local rotation to `eulerDeg` by the shortest turn.
    Tween& AppendLocalRotate(Transform& target, Vector3 eulerDeg, float seconds, Ease ease = Ease::Linear);
    Tween& AppendLocalRotate(Transform& target, Quaternion rotation, float seconds, Ease ease = Ease::Linear);
    Tween& AppendLocalMove(Transform& target, Vector3 position, float seconds, Ease ease = Ease::Linear);
    Tween& AppendScale(Transform& target, Vector3 scale, float seconds, Ease ease = Ease::Linear);
    Tween& AppendFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                       Ease ease = Ease::Linear);
    Tween& AppendInterval(float seconds);
    // The next appended step starts together with the previous one.
    Tween& Join();

    // `loops` passes in all; -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time instead of game time (keeps moving at time scale 0).
    Tween& SetUpdate(bool unscaledTime);
    // Ends the tween when `owner` is destroyed (for steps without a transform).
    Tween& SetLink(Component& owner);
    Tween& OnComplete(std::function<void()> fn);

    void Play();
    void Pause();
    void TogglePause();
    // Stops for good where it is; with `complete` it first jumps to its end.
    void Kill(bool complete = false);

    bool isPlaying() const { return active_ && playing_; }
    // Not yet finished nor killed.
    bool isActive() const { return active_; }
    bool isComplete() const { return complete_; }
    bool unscaled() const { return unscaled_; }
    // Seconds of one pass.
    float duration() const { return duration_; }
    // Seconds into the current pass, counted in the direction it plays.
    float elapsed() const { return static_cast<float>(passTime_); }
    int completedLoops() const { return completedLoops_; }

    // Moves the tween on by `dt` seconds (ignored while paused, done or
    // killed). The tween system calls it each frame.
    void Advance(float dt);

private:
    enum class Kind { Rotate, Move, Scale, Float, Interval };
    struct Step {
        Kind kind = Kind::Interval;
        Handle<Transform> target;
        bool hasTarget = false;
        Vector3 fromV{}, toV{};
        Quaternion fromQ{}, toQ{};
        float fromF = 0, toF = 0;
        std::function<float()> get;
        std::function<void(float)> set;
        float start = 0, length = 0;
        Ease ease = Ease::Linear;
        bool captured = false;
    };

    Step& Add(Step s);
    // A rotate, move or scale step on `target`, appended; its goal is filled by the caller.
    Step& AddTransformStep(Kind kind, Transform& target, float seconds, Ease ease);
    // Brings every step the play head crossed, going from p0 to p1, to p1.
    void Sweep(double p0, double p1);
    bool ApplyStep(Step& s, double at);

    std::vector<Step> steps_;
    float duration_ = 0;
    float lastStart_ = 0;
    bool joinNext_ = false;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool playing_ = true;
    bool active_ = true;
    bool complete_ = false;
    double passTime_ = 0;
    int completedLoops_ = 0;
    Handle<Component> link_;
    bool linked_ = false;
    std::function<void()> onComplete_;
};

}  // namespace sky
