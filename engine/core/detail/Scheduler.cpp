/*
 * Runs coroutines and delayed calls by polling two lists. Start steps a routine at once, Step
 * copies the wait it stopped on into its state, and Resume later tests that wait and steps again.
 * Stopping or cancelling only marks an entry; the erasing is left to the end of Resume and
 * RunInvokes, so the index loops stay valid while user code starts, stops or cancels entries. Both
 * lists hold heap objects, so references to an entry survive growth of the vector.
 */
#include "engine/core/detail/Scheduler.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/detail/TimeSlack.hpp"

namespace sky::detail {

// One routine and the wait it is suspended on. `kind` says which of the wait fields counts: `due`
// for the two timed waits, `eofPass` for end of frame, `until` for a condition and `child` for
// another routine.
struct Scheduler::RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool finished = false;
    Wait::Kind kind = Wait::Kind::NextFrame;
    int waitFrame = 0;
    double due = 0;
    std::uint64_t eofPass = 0;
    std::function<bool()> until;
    std::uint64_t child = 0;
};

// One delayed call. The name is looked up in the owner's invokables_ only when the call falls due,
// and a rate of zero or less means it runs once.
struct Scheduler::InvokeState {
    Component* owner = nullptr;
    std::string name;
    double due = 0;
    double rate = -1;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

// Routines that ended or were stopped have already had their handle nulled, so no frame is
// destroyed twice. Delayed calls are left in place.
void Scheduler::Clear() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
}

Coroutine Scheduler::Start(Component& owner, Routine routine) {
    if (!routine) return {};
    if (owner.dead_ || !owner.entity_->activeInHierarchy()) {
        Log::Warning("routine not started: '{}' is inactive", owner.entity_->Path());
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = &owner;
    state->handle = routine.Release();
    RoutineState& ref = *state;
    routines_.push_back(std::move(state));
    // The id is returned even if the routine ran to its end in this first step; Alive then reports
    // false for it.
    std::uint64_t id = ref.id;
    Step(ref);
    return Coroutine{id};
}

bool Scheduler::Step(RoutineState& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    // `finished` may have been set by a Stop made from inside the routine. Stop leaves a running
    // frame alone, so it is destroyed here, once resume has returned.
    if (r.finished || r.handle.done()) {
        r.finished = true;
        r.handle.destroy();
        r.handle = {};
        return false;
    }
    Wait& w = r.handle.promise().wait;
    r.kind = w.kind;
    // Resume asks for a later frame than this one, so even a wait of 0 seconds lasts until the
    // next frame.
    r.waitFrame = Time::frameCount;
    switch (w.kind) {
        case Wait::Kind::Seconds: r.due = Time::timeAsDouble + w.amount; break;
        case Wait::Kind::Realtime: r.due = Time::unscaledTimeAsDouble + w.amount; break;
        // With eofPass_ at 7, a wait begun during the frame stores 7 and resumes when the next
        // pass makes it 8. A routine that waits again inside that pass stores 8, and 8 < 8 fails,
        // so it runs once per pass instead of twice.
        case Wait::Kind::EndOfFrame: r.eofPass = eofPass_; break;
        case Wait::Kind::Until: r.until = std::move(w.until); break;
        case Wait::Kind::Routine: r.child = w.routineId; break;
        case Wait::Kind::NextFrame: break;
    }
    return true;
}

void Scheduler::Resume(bool endOfFrame) {
    if (endOfFrame) ++eofPass_;
    // The count is fixed up front: a routine started during this pass has already run to its first
    // wait and is not visited until the next pass.
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        RoutineState& r = *routines_[i];
        if (r.finished || r.running) continue;
        bool go = false;
        if (endOfFrame) {
            go = r.kind == Wait::Kind::EndOfFrame && r.eofPass < eofPass_;
        } else if (r.kind != Wait::Kind::EndOfFrame && Time::frameCount > r.waitFrame) {
            switch (r.kind) {
                case Wait::Kind::NextFrame: go = true; break;
                // With a wait of 0.5 s begun at 2.0, due is 2.5, and a frame at 2.4999995 already
                // counts because the slack lifts it past 2.5.
                case Wait::Kind::Seconds: go = Time::timeAsDouble + kTimeSlack >= r.due; break;
                case Wait::Kind::Realtime: go = Time::unscaledTimeAsDouble + kTimeSlack >= r.due; break;
                case Wait::Kind::Until: go = !r.until || r.until(); break;
                // A child started by its waiting parent sits later in the list, so when it ends in
                // this pass the parent has already been checked and goes on one frame later.
                case Wait::Kind::Routine: go = !Alive(r.child); break;
                case Wait::Kind::EndOfFrame: break;
            }
        }
        if (go) Step(r);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->finished && !r->running; });
}

void Scheduler::Stop(std::uint64_t id) {
    for (auto& r : routines_)
        if (r->id == id && !r->finished) {
            r->finished = true;
            // A routine stopping itself ends at its next wait, not mid-statement.
            if (!r->running && r->handle) {
                r->handle.destroy();
                r->handle = {};
            }
        }
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner && !r->finished) Stop(r->id);
}

// An id no longer in the list counts as not alive, so waiting on a routine that was already erased
// ends instead of hanging. Ids start at 1, so 0 never matches.
bool Scheduler::Alive(std::uint64_t id) const {
    for (auto& r : routines_)
        if (r->id == id) return !r->finished;
    return false;
}

std::size_t Scheduler::count() const {
    std::size_t n = 0;
    for (auto& r : routines_)
        if (!r->finished) ++n;
    return n;
}

void Scheduler::AddInvoke(Component& owner, std::string name, double delay, double rate) {
    auto s = std::make_unique<InvokeState>();
    s->owner = &owner;
    s->name = std::move(name);
    // A negative delay counts as zero. The call still waits for a later RunInvokes and is never
    // made from here.
    s->due = Time::timeAsDouble + std::max(0.0, delay);
    s->rate = rate;
    invokes_.push_back(std::move(s));
}

void Scheduler::RunInvokes() {
    for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
        InvokeState& s = *invokes_[i];
        if (s.cancelled || Time::timeAsDouble + kTimeSlack < s.due) continue;
        // The next due time is reckoned from the last due time, not from now, so repeats don't
        // drift. An entry runs at most once per pass: due at 1.0 with rate 0.5, reached at 2.2, it
        // moves to 1.5 and catches up one call per pass. A single call is marked cancelled before
        // it runs, so HasInvoke no longer counts it from inside the call.
        if (s.rate > 0)
            s.due += s.rate;
        else
            s.cancelled = true;
        // The owner is a raw pointer used here without a check, so its entries must be cancelled
        // before the component is freed.
        Component* owner = s.owner;
        auto it = owner->invokables_.find(s.name);
        if (it == owner->invokables_.end()) {
            Log::Warning("Trying to Invoke method: {}.{} couldn't be called.", owner->TypeName(), s.name);
            continue;
        }
        auto fn = it->second;  // the call may register or cancel invokes
        fn();
    }
    std::erase_if(invokes_, [](const std::unique_ptr<InvokeState>& s) { return s->cancelled; });
}

void Scheduler::CancelInvokes(const Component& owner, std::string_view name, bool all) {
    for (auto& s : invokes_)
        if (s->owner == &owner && (all || s->name == name)) s->cancelled = true;
}

bool Scheduler::HasInvoke(const Component& owner, std::string_view name) const {
    // An empty name matches any of the owner's entries that are not cancelled.
    for (auto& s : invokes_)
        if (s->owner == &owner && !s->cancelled && (name.empty() || s->name == name)) return true;
    return false;
}

}  // namespace sky::detail
