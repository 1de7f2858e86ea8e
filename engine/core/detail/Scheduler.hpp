#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.hpp"

namespace sky {
class Component;
}

namespace sky::detail {

// The engine's routines and delayed calls (Invoke), each owned by a
// component. Routines resume at step 4 of the frame (frame, time and
// condition waits) and at step 7 (end-of-frame waits); delayed calls run
// just before the routines of step 4.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait.
    Coroutine Start(Component& owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(const Component& owner);
    bool Alive(std::uint64_t id) const;
    std::size_t count() const;
    void Resume(bool endOfFrame);
    // Frees every routine's frame, at shutdown.
    void Clear();

    void AddInvoke(Component& owner, std::string name, double delay, double rate);
    void RunInvokes();
    void CancelInvokes(const Component& owner, std::string_view name, bool all);
    bool HasInvoke(const Component& owner, std::string_view name) const;

private:
    struct RoutineState;
    struct InvokeState;
    bool Step(RoutineState& r);

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t eofPass_ = 0;
    std::vector<std::unique_ptr<InvokeState>> invokes_;
};

}  // namespace sky::detail
